# The recipes of the Windows stack, sourced by scripts/build-windows-stack. This file is what the
# stamps hash: its shared part (everything but the recipe_<name> bodies and the LEAVE_OUT lines)
# goes into every package's stamp, a recipe and its LEAVE_OUT line into that package's only. So
# anything here that does not change what is built still rebuilds: keep the rest elsewhere.
#
# A recipe runs in the empty build folder $b with the unpacked source in $s and installs into
# $prefix; phase configure/build/install time the steps. Set by the driver: prefix, root, jobs,
# launcher.
# shellcheck shell=bash
# shellcheck disable=SC2154 # b, s, prefix, root, jobs and launcher come from the driver
# shellcheck disable=SC2034 # LEAVE_OUT is read by fetch.sh
CROSS=x86_64-w64-mingw32
cc=$CROSS-gcc-posix
phase() { # phase NAME COMMAND...: runs it, its wall and CPU seconds go to the package's times
  local what=$1
  shift
  /usr/bin/time -a -o "$b/.times" -f "$what %e %U %S" "$@"
}
meson_pkg() {
  phase configure meson setup "$b/m" "$s" --cross-file "$prefix/share/tvk310/cross.ini" \
    --native-file "$prefix/share/tvk310/native.ini" --prefix "$prefix" --libdir lib \
    --buildtype release --default-library shared --wrap-mode nofallback "$@"
  phase build ninja -C "$b/m" -j "$jobs"
  phase install meson install -C "$b/m" --no-rebuild
}
cmake_pkg() {
  phase configure env CMAKE_C_COMPILER_LAUNCHER="$launcher" CMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    cmake -S "$s" -B "$b/c" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" -DTVK_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON "$@"
  phase build ninja -C "$b/c" -j "$jobs"
  phase install cmake --install "$b/c"
}
autotools_configure() { # autotools_configure SOURCE_DIR OPTIONS...
  local dir=$1
  shift
  phase configure env PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" \
    PKG_CONFIG_PATH= CC="$cc" CXX="$CROSS-g++-posix" CPPFLAGS="-I$prefix/include" \
    LDFLAGS="-L$prefix/lib" "$dir/configure" --host=$CROSS --prefix="$prefix" \
    --disable-static --enable-shared "$@"
}
recipe_zlib() {
  # Debian's dfsg tarball drops win32/, which both of zlib's MinGW builds need, and configure
  # refuses MinGW: the library's files are compiled straight into zlib1.dll.
  local f objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    phase build $cc -O2 -DZLIB_DLL -c "$s/$f.c" -o "$b/$f.o"
    objs+=("$b/$f.o")
  done
  phase build $cc -shared -o "$b/zlib1.dll" "${objs[@]}" -Wl,--out-implib,"$b/libz.dll.a"
  install -Dm644 "$s/zlib.h" "$s/zconf.h" -t "$prefix/include"
  install -Dm755 "$b/zlib1.dll" -t "$prefix/bin"
  install -Dm644 "$b/libz.dll.a" -t "$prefix/lib"
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$s/zlib.h")
  mkdir -p "$prefix/lib/pkgconfig"
  sed -e "s|@prefix@|$prefix|; s|@exec_prefix@|\${prefix}|; s|@libdir@|\${exec_prefix}/lib|" \
    -e "s|@sharedlibdir@|\${exec_prefix}/lib|; s|@includedir@|\${prefix}/include|" \
    -e "s|@VERSION@|$version|" "$s/zlib.pc.in" >"$prefix/lib/pkgconfig/zlib.pc"
}
recipe_libffi() {
  autotools_configure "$s" --disable-docs --disable-multi-os-directory
  phase build make -C "$b" -j "$jobs"
  phase install make -C "$b" install
}
recipe_pcre2() {
  cmake_pkg -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF \
    -DPCRE2_SUPPORT_UNICODE=ON -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF
}
recipe_gettext() {
  # Only libintl is wanted (glib needs ngettext). With --disable-nls intl/ installs nothing.
  autotools_configure "$s/gettext-runtime" --enable-threads=windows --without-libiconv-prefix \
    --disable-java --disable-csharp --disable-libasprintf --disable-openmp --disable-curses \
    --disable-acl --disable-xattr
  phase build make -C "$b/intl" -j "$jobs"
  phase install make -C "$b/intl" install
}
recipe_glib() {
  meson_pkg -Dtests=false -Dinstalled_tests=false -Dnls=disabled -Dman=false -Dgtk_doc=false \
    -Ddtrace=false -Dsystemtap=false -Dsysprof=disabled -Dlibelf=disabled -Dselinux=disabled \
    -Dxattr=false -Dlibmount=disabled
}
recipe_libpng() {
  cmake_pkg -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
recipe_libjpeg() {
  cmake_pkg -DENABLE_STATIC=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=ON
}
recipe_tiff() {
  cmake_pkg -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Djbig=OFF \
    -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlibdeflate=OFF -Dcxx=OFF -Djpeg=ON -Dzlib=ON
}
recipe_freetype() {
  meson_pkg -Dharfbuzz=disabled -Dbrotli=disabled -Dbzip2=disabled -Dpng=enabled -Dzlib=system
}
recipe_pixman() {
  meson_pkg -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
}
recipe_fribidi() {
  meson_pkg -Ddocs=false
}
recipe_harfbuzz() {
  meson_pkg -Dglib=enabled -Dgobject=enabled -Dfreetype=enabled -Dgdi=enabled -Dcairo=disabled \
    -Dicu=disabled -Dgraphite2=disabled -Dchafa=disabled -Ddirectwrite=disabled -Dtests=disabled \
    -Ddocs=disabled -Dintrospection=disabled -Dbenchmark=disabled
}
recipe_cairo() {
  # Debian's patches change configure.ac and the Makefile.am files, and the Makefiles would
  # then ask for the automake 1.15 the tarball was made with: the build system is made again
  # from the patched files, as Debian's own build does (gtk-doc is off; its macro ships in build/).
  phase configure env GTKDOCIZE=true autoreconf -fi "$s"
  # cairo 1.16 has no meson. Its configure adds -D_FORTIFY_SOURCE=2, whose checked string
  # functions live in libssp; a plain -lssp makes libtool build only a static library.
  autotools_configure "$s" --enable-win32 --enable-win32-font --enable-ft --enable-fc=no \
    --enable-png --enable-pdf --enable-ps --enable-svg --enable-gobject --disable-xlib \
    --disable-xcb --disable-gl --disable-egl --disable-glx --disable-wgl --disable-script \
    --disable-trace --disable-symbol-lookup --disable-valgrind --disable-gtk-doc \
    LIBS="-Wl,-lssp"
  phase build make -C "$b/src" -j "$jobs"
  phase build make -C "$b/util/cairo-gobject" -j "$jobs"
  phase install make -C "$b/src" install
  phase install make -C "$b/util/cairo-gobject" install
}
recipe_pango() {
  meson_pkg -Dfontconfig=disabled -Dfreetype=enabled -Dcairo=enabled -Dlibthai=disabled \
    -Dxft=disabled -Dsysprof=disabled -Dintrospection=disabled -Dgtk_doc=false \
    -Dinstall-tests=false
}
recipe_gdkpixbuf() {
  meson_pkg -Dpng=enabled -Djpeg=enabled -Dtiff=disabled -Dbuiltin_loaders=all \
    -Dnative_windows_loaders=false -Dgtk_doc=false -Dman=false -Dtests=false \
    -Dinstalled_tests=false -Dintrospection=disabled
}
recipe_graphene() {
  meson_pkg -Dtests=false -Dinstalled_tests=false -Dintrospection=disabled -Dgtk_doc=false
}
recipe_epoxy() {
  meson_pkg -Ddocs=false -Dtests=false -Dglx=no -Degl=no -Dx11=false
}
recipe_gtk4() {
  meson_pkg -Dwin32-backend=true -Dx11-backend=false -Dwayland-backend=false \
    -Dbroadway-backend=false -Dmacos-backend=false -Dmedia-ffmpeg=disabled \
    -Dmedia-gstreamer=disabled -Dprint-cups=disabled -Dvulkan=disabled -Dcloudproviders=disabled \
    -Dsysprof=disabled -Dtracker=disabled -Dcolord=disabled -Dintrospection=disabled \
    -Ddemos=false -Dbuild-examples=false -Dbuild-tests=false -Dinstall-tests=false \
    -Dgtk_doc=false -Dman-pages=false -Dupdate_screenshots=false
}
recipe_libadwaita() {
  # Its meson adds -fstack-protector-strong, whose guard lives in libssp; these link args
  # replace the cross file's, so the -L comes again.
  meson_pkg -Dintrospection=disabled -Dvapi=false -Dgtk_doc=false -Dtests=false -Dexamples=false \
    -Dprofiling=false "-Dc_link_args=['-L$prefix/lib','-lssp']"
}
recipe_sqlite3() {
  # The full source tree: the amalgamation is made with the build machine's tclsh and compilers.
  # Its configure tells Windows from the target's executable suffix, which it does not guess
  # when cross-compiling, and gives the build machine's helper programs the target's ".exe",
  # which its own Tcl scripts then do not find.
  config_TARGET_EXEEXT=.exe \
    autotools_configure "$s" --disable-tcl --disable-readline --disable-editline --enable-threadsafe
  # CROSS_BUILDING makes its parser generator one for the build machine (Debian's rules set it)
  sed -i -e 's/^BEXE = .*/BEXE =/' -e '1i CROSS_BUILDING = yes' "$b/Makefile"
  phase build make -C "$b" -j "$jobs" libsqlite3.la
  phase install make -C "$b" lib_install
  install -Dm644 "$b/sqlite3.h" "$s/src/sqlite3ext.h" -t "$prefix/include"
  install -Dm644 "$b/sqlite3.pc" -t "$prefix/lib/pkgconfig"
}
mm_pkg() { # the C++ wrappers: git trees, so their sources are generated (maintainer mode)
  meson_pkg -Dmaintainer-mode=true -Dbuild-documentation=false -Dwarnings=min "$@"
}
recipe_sigcpp() {
  mm_pkg -Dbuild-examples=false -Dbuild-tests=false -Dvalidation=false
}
recipe_glibmm() {
  mm_pkg -Dbuild-examples=false
}
recipe_cairomm() {
  mm_pkg -Dbuild-examples=false -Dbuild-tests=false
}
recipe_pangomm() {
  mm_pkg
}
recipe_gtkmm() {
  mm_pkg -Dbuild-demos=false -Dbuild-tests=false
}

# Debian patches left out, one LEAVE_OUT[name] line per package: "patch-file reason" lines.
declare -A LEAVE_OUT=()
LEAVE_OUT[cairo]="03_export-symbols.patch it adds -export-symbols-regex beside the Windows build's own .def file, and libtool stops: more than one -exported-symbols argument is not allowed"
