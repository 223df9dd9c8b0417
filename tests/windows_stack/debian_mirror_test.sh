#!/usr/bin/env bash
# The Debian mirror the stack's sources come from, read from apt configurations of every form.
set -euo pipefail
# shellcheck source=scripts/windows-stack/fetch.sh
. "$1"
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
fails=0
# case NAME EXPECTED: the mirror of the configuration in $t/NAME
case_() {
  local got
  got=$(debian_mirror "$t/$1")
  if [ "$got" = "$2" ]; then echo "ok   $1"; else echo "FAIL $1: got '$got', want '$2'"; fails=$((fails + 1)); fi
}
mk() { mkdir -p "$(dirname "$t/$1")" && cat >"$t/$1"; }

mk deb822/sources.list.d/debian.sources <<'X'
Types: deb
# a comment inside the stanza
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
X
case_ deb822 http://mirror.example/debian

# the security suite alone and another component are not it; the first match wins
mk oneline/sources.list <<'X'
deb http://sec.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/k.gpg] http://one.example/debian bookworm contrib non-free
deb [arch=amd64] http://two.example/debian bookworm main contrib
deb http://three.example/debian bookworm main
X
case_ oneline http://two.example/debian

# sources.list comes before the parts folder; a commented entry counts for nothing
mk order/sources.list <<'X'
# deb http://commented.example/debian bookworm main
deb http://list.example/debian bookworm main
X
mk order/sources.list.d/other.sources <<'X'
Types: deb
URIs: http://parts.example/debian
Suites: bookworm
Components: main
X
case_ order http://list.example/debian

# the last stanza of a file without a blank line after it; other suites and disabled files skipped
mk last/sources.list.d/a.sources <<'X'
Types: deb
URIs: http://testing.example/debian
Suites: trixie
Components: main

Types: deb
URIs: http://last.example/debian http://second.example/debian
Suites: bookworm
Components: main
X
mk last/sources.list.d/b.list.disabled <<'X'
deb http://disabled.example/debian bookworm main
X
case_ last http://last.example/debian

mk none/sources.list.d/b.list.disabled <<'X'
deb http://disabled.example/debian bookworm main
X
case_ none ""

[ "$fails" = 0 ]
