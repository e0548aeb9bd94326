#!/bin/sh
# The strip of the package's programs (CMAKE_STRIP of the package preset):
# their symbols and debugging information, and as Debian's dh_strip does the
# .comment and .note sections, which only name the compiler.
exec strip --remove-section=.comment --remove-section=.note "$@"
