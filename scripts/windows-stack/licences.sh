# The licences of the Windows stack, sourced by scripts/build-windows-stack: each package's own
# licence files (and Debian's copyright file) and where its source came from, for
# scripts/package-windows. Nothing here changes what is built (the stamps do not hash it).
# shellcheck shell=bash
# shellcheck disable=SC2154 # names, prefix, work, SRC and VER come from the driver

# Where the wrappers' archives come from (git archive of that commit).
declare -A UPSTREAM=(
  [sigcpp]="https://github.com/libsigcplusplus/libsigcplusplus tag 3.4.0, commit e88e319aa50df010320dd15e7c802f92752dc8dc"
  [glibmm]="https://gitlab.gnome.org/GNOME/glibmm tag 2.74.0, commit ca716cab5075a3cfeb59fd1f1f3d38b422619293"
  [cairomm]="https://gitlab.freedesktop.org/cairo/cairomm commit d6b1c6a047c282b1e33b76bd0f3398d20c03055e (version 1.16.1)"
  [pangomm]="https://gitlab.gnome.org/GNOME/pangomm tag 2.50.1, commit 7083b4deaa6401bf1f5b771752a46632ecc8d303"
  [gtkmm]="https://gitlab.gnome.org/GNOME/gtkmm tag 4.8.0, commit 17f869d1b0b3e820884f5fe079488bfc3d6c62c7"
)

# collect_licences: made from the unpacked sources (fetched again where a stopped run left none);
# idempotent.
collect_licences() {
  local n d f
  for n in "${names[@]}"; do
    d=$prefix/share/tvk310/licences/$n
    [ -f "$d/SOURCE" ] && continue
    # a source unpacked again by a stopped run may be gone: fetched once more
    [ -d "$work/src/$n" ] || fetch "$n" ||
      { echo "build-windows-stack: the source of $n is gone, its licence is not collected" >&2; return 1; }
    mkdir -p "$d"
    find "$work/src/$n" -maxdepth 1 -type f \( -iname 'copying*' -o -iname 'licen[cs]e*' \
      -o -iname 'copyright*' \) -exec cp {} "$d/" \;
    [ -f "$work/src/$n/debian/copyright" ] && cp "$work/src/$n/debian/copyright" "$d/debian-copyright"
    case ${SRC[$n]} in
      *.tar.xz) f="upstream source, git archive ${SRC[$n]} (sha256 ${VER[$n]}) of ${UPSTREAM[$n]}" ;;
      *) f="Debian bookworm source package ${SRC[$n]} ${VER[$n]}" ;;
    esac
    echo "$f" >"$d/SOURCE.tmp"
    cat "$work/logs/$n.patches" >>"$d/SOURCE.tmp" 2>/dev/null || true
    mv "$d/SOURCE.tmp" "$d/SOURCE"
  done
}
