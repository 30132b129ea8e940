# Sourced by the install tests, after they have set tmp: a clean
# environment to run the installed programs in, and a check that counts
# what failed in failed.
clean=(env -i PATH=/usr/bin:/bin HOME="$tmp" LANG=C.UTF-8)
failed=0
expect() { # expect WHAT EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "$1: as expected"
  else
    printf '%s: got\n%s\nwant\n%s\n' "$1" "$3" "$2"
    failed=1
  fi
}
