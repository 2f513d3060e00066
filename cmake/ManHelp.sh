#!/bin/sh
# What help2man reads as the program's --help: the program's own text, with the heads help2man
# looks for ("Usage:", "or:", "Options:") written the way it knows them. A usage line carried on
# over several lines becomes one, each other form of the command its own "or:" line, and a --help that lists options under no head gets "Options:"
# before the first one.
# usage: ManHelp.sh PROGRAM --help
program=$1
shift
"$program" "$@" | awk '
NR == 1 { sub(/^usage:/, "Usage:"); usage = 1; line = $0; next }
usage && /^ +\[/ { sub(/^ +/, " "); line = line $0; next }
usage && /^ +[^ ]/ { print line; sub(/^ +/, ""); line = "  or: " $0; next }
usage { print line; usage = 0 }
/^[a-z].*:$/ { $0 = toupper(substr($0, 1, 1)) substr($0, 2); if ($0 == "Options:") headed = 1 }
/^  -/ && !headed { print "Options:"; headed = 1 }
{ print }
END { if (usage) print line }'
