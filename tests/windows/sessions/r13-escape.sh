#!/usr/bin/env bash
# Escape is Cancel.
. "$(dirname "$0")/lib.sh"
act() { keys Escape; }
session r13-escape act $'cancel\n' /R13
finish
