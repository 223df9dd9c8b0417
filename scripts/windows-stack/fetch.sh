# Fetching the sources of the Windows stack, sourced by scripts/build-windows-stack. Nothing here
# changes what is built (the stamps do not hash it): the .dsc check refuses a source that is not
# the one the package table names.
# shellcheck shell=bash
# shellcheck disable=SC2154 # work, third_party, SRC, VER and LEAVE_OUT come from the driver and recipes.sh

# debian_mirror APT_ETC: the URI of the first bookworm main entry of the machine's own apt sources
# (one-line .list files and deb822 .sources files, in apt's order), so that the sources come from
# where this machine's packages come from. Prints nothing when there is none.
debian_mirror() {
  local etc=$1 f uri
  for f in "$etc/sources.list" "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(case $f in
      *.sources)
        # deb822: stanzas of fields, separated by empty lines
        awk '
          function flush() {
            if (uris != "" && (" " suites " ") ~ / bookworm / && (" " comps " ") ~ / main /) {
              split(uris, u, " "); print u[1]; found = 1; exit
            }
            uris = suites = comps = ""
          }
          /^[ \t]*$/ { flush(); next }
          /^#/ { next }
          tolower($1) == "uris:" { $1 = ""; uris = $0 }
          tolower($1) == "suites:" { $1 = ""; suites = $0 }
          tolower($1) == "components:" { $1 = ""; comps = $0 }
          END { if (!found) flush() }' "$f" ;;
      *)
        # one-line: deb [options] URI suite component...
        awk '
          /^[ \t]*deb(-src)?[ \t]/ {
            sub(/\[[^]]*\]/, "")
            if ($3 == "bookworm") for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit }
          }' "$f" ;;
    esac)
    if [ -n "$uri" ]; then
      echo "$uri"
      return 0
    fi
  done
}

# apt_setup: a private apt configuration with the deb-src of bookworm main, its lists refreshed
# once a day; the machine's own sources stay untouched. Sets APT, the options that use it.
apt_setup() {
  local apt_dir=$work/apt mirror
  mirror=$(debian_mirror /etc/apt)
  [ -n "$mirror" ] || { echo "build-windows-stack: no bookworm main entry in /etc/apt/sources.list or /etc/apt/sources.list.d/, so no Debian mirror to take the sources from" >&2; return 1; }
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
  # Only bookworm main: its point releases carry the security fixes as whole source packages,
  # while the security archive's Debian parts answer 404 here.
  echo "deb-src $mirror bookworm main" >"$apt_dir/sources.list"
  APT=(-o Dir::Etc::sourcelist="$apt_dir/sources.list" -o Dir::Etc::sourceparts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
  if ! cmp -s "$apt_dir/sources.list" "$apt_dir/lists/.sources.list" ||
    [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
    say "apt-get update of the private deb-src lists"
    apt-get "${APT[@]}" update -qq >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log"; return 1; }
    cp "$apt_dir/sources.list" "$apt_dir/lists/.sources.list"
  fi
}

# fetch NAME: the unpacked source in $work/src/NAME (Debian's patches applied, those of
# LEAVE_OUT reverted); its story goes to $work/logs/NAME.patches.
fetch() {
  local n=$1
  local src=${SRC[$n]} ver=${VER[$n]} dir=$work/src/$n notes=$work/logs/$n.patches
  rm -rf "$dir"
  case $src in *.tar.xz)
    mkdir -p "$dir" && tar -xJf "$third_party/$src" -C "$dir" --strip-components=1
    echo "upstream git archive $src (sha256 checked), no Debian part" >"$notes"
    return ;;
  esac
  local dl=$work/dl/$n-${ver//:/_}
  mkdir -p "$dl"
  (cd "$dl" && apt-get "${APT[@]}" source --download-only -qq "$src=$ver") >"$dl/apt.log" 2>&1 || true
  local dsc
  dsc=$(find "$dl" -maxdepth 1 -name '*.dsc' | head -1)
  [ -n "$dsc" ] || { cat "$dl/apt.log"; echo "no .dsc for $src $ver"; return 1; }
  # the files the .dsc lists, with their sha256
  local files all=1 f
  files=$(awk '/^Checksums-Sha256:/ {on=1; next} /^[^ ]/ {on=0} on && NF==3 {print $1, $3}' "$dsc")
  while read -r _ f; do [ -f "$dl/$f" ] || all=0; done <<<"$files"
  if [ $all = 1 ]; then
    dpkg-source -x "$dsc" "$dir" >"$dl/dpkg-source.log" 2>&1 || { cat "$dl/dpkg-source.log"; return 1; }
    local series=$dir/debian/patches/series applied=()
    [ -f "$series" ] && mapfile -t applied < <(sed -e 's/#.*//' -e '/^\s*$/d' "$series" | awk '{print $1}')
    {
      echo "Debian source $src $ver, $(sed -n 's/^Format: //p' "$dsc")"
      # format 1.0 packages apply their patches in debian/rules, not on unpacking
      if grep -q '^Format: 1.0' "$dsc" && [ ${#applied[@]} -gt 0 ]; then
        for p in "${applied[@]}"; do patch -d "$dir" -p1 -s <"$dir/debian/patches/$p" || echo "FAILED $p"; done
      fi
      local p reason
      for p in "${applied[@]}"; do
        reason=$(awk -v p="$p" '$1 == p { $1 = ""; print substr($0, 2) }' <<<"${LEAVE_OUT[$n]:-}")
        if [ -n "$reason" ]; then
          patch -d "$dir" -R -p1 -s <"$dir/debian/patches/$p"
          echo "left out: $p ($reason)"
        else
          echo "applied: $p"
        fi
      done
      [ ${#applied[@]} -gt 0 ] || echo "no patches in the source package"
    } >"$notes"
  else
    # the Debian part is missing (404): the orig tarball, checked against the .dsc
    local orig
    orig=$(awk '{print $2}' <<<"$files" | grep '\.orig\.tar\.' | grep -v 'orig-' | head -1)
    if [ -z "$orig" ] || [ ! -f "$dl/$orig" ]; then
      cat "$dl/apt.log"
      echo "orig tarball of $src missing"
      return 1
    fi
    awk -v f="$orig" '$2 == f {print $1 "  " $2}' <<<"$files" | (cd "$dl" && sha256sum --quiet -c -) ||
      { echo "checksum of $orig does not match the .dsc"; return 1; }
    mkdir -p "$dir" && tar -xf "$dl/$orig" -C "$dir" --strip-components=1
    echo "Debian source $src $ver: the Debian part is not to be had (404), built from $orig (sha256 as in the .dsc); no Debian patches" >"$notes"
  fi
}
