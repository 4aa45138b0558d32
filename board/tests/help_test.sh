#!/bin/sh
# orvendale-board --help prints its usage on standard output and succeeds, also beside
# other options (even ones it would refuse), and starts nothing.
program="$1"
for args in "--help" "-h" "--port nonsense --help"; do
    out=$("$program" $args 2>&1)
    code=$?
    [ "$code" -eq 0 ] || { echo "orvendale-board $args exited $code: $out"; exit 1; }
    case "$out" in
        "usage: orvendale-board "*) ;;
        *) echo "orvendale-board $args printed no usage: $out"; exit 1 ;;
    esac
done
echo "ok"
