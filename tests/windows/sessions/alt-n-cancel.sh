#!/usr/bin/env bash
# Alt+N is Cancel.
. "$(dirname "$0")/lib.sh"
act() { keys alt+n; }
session alt-n-cancel act $'cancel\n' /R14
finish
