#!/usr/bin/env bash
# The examples the demo runs and the pictures show, in the order of the table of constructions:
# for every switch that `jgtool switches` lists, the rows of samples/constructions.tsv that run
# it, each printed as NAME, SAMPLE, TYPED, ARGS and CAPTION (the table's description, then the
# row's note) between tabs. Fails when a switch of the table has no example, or an example runs
# a switch the table does not have.
#   scripts/examples.sh JGTOOL
set -euo pipefail
cd "$(dirname "$0")/.."
jgtool=$1
table=$("$jgtool" switches)
status=0
declare -A known=()
# Fields by cut, not by read: read runs empty fields between tabs together.
while IFS= read -r line; do
  sw=$(cut -f1 <<<"$line")
  desc=$(cut -f4 <<<"$line")
  known[$sw]=1
  found=""
  while IFS= read -r row; do
    [[ -z $row || $row == \#* ]] && continue
    args=$(cut -f4 <<<"$row")
    [ "${args%% *}" = "$sw" ] || continue
    found=1
    note=$(cut -f5 <<<"$row")
    printf '%s\t%s\n' "$(cut -f1-4 <<<"$row")" "$desc${note:+; $note}"
  done <samples/constructions.tsv
  if [ -z "$found" ]; then
    echo "examples: $sw has no example in samples/constructions.tsv" >&2
    status=1
  fi
done <<<"$table"
while IFS= read -r row; do
  [[ -z $row || $row == \#* ]] && continue
  name=$(cut -f1 <<<"$row")
  args=$(cut -f4 <<<"$row")
  if [ -z "${known[${args%% *}]:-}" ]; then
    echo "examples: $name runs ${args%% *}, which is no switch of the table" >&2
    status=1
  fi
done <samples/constructions.tsv
exit $status
