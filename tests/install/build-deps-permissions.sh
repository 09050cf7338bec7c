#!/usr/bin/env bash
# tools/install-build-deps.sh with one package missing, for users with every kind of right to
# install it: a table of who runs it, whether at a terminal, and what must happen. apt-get, sudo,
# id and dpkg-query are stand-ins that record how they were called; nothing is installed.
#
#   build-deps-permissions.sh <source folder>
set -euo pipefail

script="$1/tools/install-build-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Every case runs; the failures are counted at the end.
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The stand-ins, and the few real programs the script needs, as the whole of its PATH: a case
# without sudo leaves sudo out.
stand_ins="$work/bin"
mkdir -p "$stand_ins"
for program in env tr grep cat; do ln -s "$(command -v "$program")" "$stand_ins/$program"; done
cat >"$stand_ins/dpkg-query" <<'STANDIN'
#!/bin/bash
# Every package is installed but one.
[ "${!#}" = juce-modules-source ] || printf installed
STANDIN
cat >"$stand_ins/id" <<'STANDIN'
#!/bin/bash
case "$1" in -u) echo "$FAKE_UID" ;; -Gn) echo "$FAKE_GROUPS" ;; esac
STANDIN
cat >"$stand_ins/apt-get" <<'STANDIN'
#!/bin/bash
echo "apt-get $*" >>"$CALLS"
STANDIN
# sudo -n answers as the case says; any other call would prompt for a password and is recorded.
cat >"$stand_ins/sudo" <<'STANDIN'
#!/bin/bash
if [ "$1" = -n ]; then
    echo "sudo $*" >>"$CALLS"
    [ "$PASSWORD_FREE_SUDO" = yes ] && exit 0
    echo "sudo: a password is required" >&2
    exit 1
fi
echo "sudo (may prompt) $*" >>"$CALLS"
STANDIN
chmod +x "$stand_ins"/*

# name | uid | groups | sudo installed | sudo without a password | at a terminal | exit | calls made | message
cases=(
    "RootInstallsItself|0|root|yes|no|no|0|apt-get update;apt-get install -y --no-install-recommends juce-modules-source|Installing missing Debian packages: juce-modules-source"
    "PasswordFreeSudo|1000|bob|yes|yes|no|0|sudo -n -l apt-get;sudo (may prompt) env DEBIAN_FRONTEND=noninteractive apt-get update;sudo (may prompt) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends juce-modules-source|Installing missing Debian packages through sudo: juce-modules-source"
    "SudoGroupAtATerminal|1000|bob sudo|yes|no|yes|0|sudo -n -l apt-get;sudo (may prompt) env DEBIAN_FRONTEND=noninteractive apt-get update;sudo (may prompt) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends juce-modules-source|Installing missing Debian packages through sudo, which asks for your password: juce-modules-source"
    "SudoGroupWithoutATerminal|1000|bob sudo|yes|no|no|1|sudo -n -l apt-get|  apt-get install --no-install-recommends juce-modules-source"
    "NoRightsAtATerminal|1000|bob audio|yes|no|yes|1|sudo -n -l apt-get|  apt-get install --no-install-recommends juce-modules-source"
    "NoSudoAtATerminal|1000|bob sudo|no|no|yes|1||  apt-get install --no-install-recommends juce-modules-source"
)

for case in "${cases[@]}"; do
    IFS='|' read -r name uid groups has_sudo password_free terminal status calls message <<<"$case"
    path="$work/path-$name"
    cp -a "$stand_ins" "$path"
    [ "$has_sudo" = yes ] || rm "$path/sudo"
    : >"$work/calls"
    command=(env -i PATH="$path" FAKE_UID="$uid" FAKE_GROUPS="$groups" PASSWORD_FREE_SUDO="$password_free"
             CALLS="$work/calls" /bin/bash "$script" build)
    if [ "$terminal" = yes ]; then
        # script(1) gives the command a terminal for its input and output.
        set +e
        output="$(script -qec "$(printf '%q ' "${command[@]}")" /dev/null </dev/null)"
        got=$?
        set -e
    else
        set +e
        output="$("${command[@]}" 2>&1 </dev/null)"
        got=$?
        set -e
    fi
    output="${output//$'\r'/}"

    failures_before=$failures
    [ "$got" = "$status" ] || fail "$name: exit $got, expected $status; output: $output"
    [ "$(paste -sd ';' "$work/calls")" = "$calls" ] ||
        fail "$name: called: $(paste -sd ';' "$work/calls"); expected: $calls"
    grep -qxF -- "$message" <<<"$output" || fail "$name: no line \"$message\" in: $output"
    if [ "$status" != 0 ]; then
        if grep -q Installing <<<"$output"; then fail "$name: said it was installing, then could not: $output"; fi
        grep -qF "these Debian packages are missing and this user cannot install them: juce-modules-source" \
            <<<"$output" || fail "$name: the missing packages are not named: $output"
    fi
    [ "$failures" != "$failures_before" ] || echo "ok $name"
done
[ "$failures" = 0 ] || { echo "$failures failures" >&2; exit 1; }
