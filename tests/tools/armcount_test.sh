#!/bin/sh
# The counting plugin against a loop of known length: a counted stretch of N
# turns of a two-instruction loop costs 2N plus the same few instructions of
# calls and returns whatever N is; the loops before and after it count nothing;
# each report starts the sum again. The same with the profile by function,
# whose largest entry is the loop's function.
#   armcount_test.sh PLUGIN SOURCE WORKDIR     (77: no ARM compiler or qemu)
set -eu
plugin=$1
source=$2
work=$3
command -v arm-linux-gnueabi-gcc >/dev/null && command -v qemu-arm >/dev/null || {
    echo "no arm-linux-gnueabi-gcc or qemu-arm (scripts/handheld.sh installs them)"
    exit 77
}
mkdir -p "$work"
arm-linux-gnueabi-gcc -O2 -static -o "$work/loop" "$source"
fail=0
for profile in "" ",profile=$work/profile.txt"; do
    counts() {
        qemu-arm -plugin "$plugin,out=$work/count.txt$profile" "$work/loop" "$1" "$work/count.txt"
    }
    set -- $(counts 1) $(counts 1000) $(counts 250000)
    echo "plugin$profile: 1, 1000 and 250000 turns counted $1, $3, $5; empty stretches $2, $4, $6"
    [ $(($3 - $1)) -eq 1998 ] || { echo "1000 turns counted $(($3 - $1)) more than 1"; fail=1; }
    [ $(($5 - $3)) -eq 498000 ] || { echo "250000 turns counted $(($5 - $3)) more than 1000"; fail=1; }
    # Calls, returns and the mark itself: a handful.
    [ "$1" -gt 2 ] && [ "$1" -lt 40 ] || { echo "1 turn counted $1"; fail=1; }
    for empty in $2 $4 $6; do
        [ "$empty" -lt 20 ] || { echo "an empty stretch counted $empty"; fail=1; }
    done
done
# The last run's profile (TOTAL OWN IN-LIBRARIES FUNCTION): the loop and its
# return first, then the few others, adding up to both stretches.
top=$(head -n 1 "$work/profile.txt")
total=$(awk '{ sum += $1 } END { print sum }' "$work/profile.txt")
echo "profile: '$top' first, $total in all"
[ "$top" = "500001 500001 0 spin" ] || { echo "the profile does not start with the loop"; fail=1; }
[ "$total" -eq $(($5 + $6)) ] || { echo "the profile adds up to $total, not $(($5 + $6))"; fail=1; }
exit $fail
