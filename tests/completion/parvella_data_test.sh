#!/usr/bin/env bash
# The bash completion of parvella-data, sourced into a plain bash: it is
# bound to the command, and each line of the table below, completed at its
# end, gives exactly the candidates listed (sorted), in a folder holding
# databases, player files and others.
#
#   parvella_data_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

head -c 786 /dev/zero >OVERVIEW.DAT
head -c 249 /dev/zero >COURSE.DAT
head -c 330 /dev/zero >JOHNSMIT.dat
head -c 330 /dev/zero >needname.dat
head -c 15 /dev/zero >sort.dat  # not a player's file
touch rounds.csv rounds.json chart.png chart.svg notes.txt card.pdf
mkdir -p club/sub
head -c 330 /dev/zero >club/MARYJONE.dat

# shellcheck source=/dev/null
source "$completion"
status=0
bound=$(complete -p parvella-data)
if [ "$bound" != "complete -F _parvella_data parvella-data" ]; then
  echo "FAIL: complete -p parvella-data gives: $bound"
  status=1
fi

# Completes the line at its end: the words as bash splits them (an "=" a
# word of its own), the last one the word being completed.
candidates() {
  local line=$1
  local -a words
  read -ra words <<<"${line//=/ = }"
  [[ $line == *" " || $line == *"=" ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _parvella_data parvella-data "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort -u | paste -sd ' ' -
}

while IFS='|' read -r line expected; do
  [ -z "$line" ] && continue
  found=$(candidates "$line")
  if [ "$found" != "$expected" ]; then
    echo "FAIL: \"$line\" gives \"$found\", expected \"$expected\""
    status=1
  fi
done <<'EOF_TABLE'
parvella-data |card check demo export handicap import scorecard site trend
parvella-data ex|export
parvella-data -|--data --help --version
parvella-data --data club |card check demo export handicap import scorecard site trend
parvella-data --data |club
parvella-data export |directory overview player
parvella-data import p|player
parvella-data export -|--data --format --help --output --skip-deleted -o
parvella-data import player -|--add --data --format --help --replace --to
parvella-data export overview |COURSE.DAT OVERVIEW.DAT club
parvella-data export player |JOHNSMIT.dat needname.dat
parvella-data export player J|JOHNSMIT.dat
parvella-data --data club export player |MARYJONE.dat
parvella-data export player --data club |MARYJONE.dat
parvella-data export overview --format |csv json
parvella-data export overview --format=j|json
parvella-data export overview --format csv --output |COURSE.DAT JOHNSMIT.dat OVERVIEW.DAT card.pdf chart.png chart.svg club needname.dat notes.txt rounds.csv rounds.json sort.dat
parvella-data import overview |club rounds.csv rounds.json
parvella-data import directory rounds.csv --to |COURSE.DAT OVERVIEW.DAT club
parvella-data --data club import player rounds.json --to |MARYJONE.dat
parvella-data check |club
parvella-data demo c|club
parvella-data handicap |JOHNSMIT.dat needname.dat
parvella-data handicap -|--data --help --json
parvella-data trend JOHNSMIT.dat --output |chart.png chart.svg club
parvella-data trend -|--data --help --output -o
parvella-data trend JOHNSMIT.dat -o |chart.png chart.svg club
parvella-data --data club trend |MARYJONE.dat
parvella-data card |JOHNSMIT.dat needname.dat
parvella-data card -|--data --help --output --paper -o
parvella-data card JOHNSMIT.dat -o |card.pdf club
parvella-data scorecard -|--data --help --output --paper --player -o
parvella-data scorecard Oak --player |JOHNSMIT.dat needname.dat
parvella-data scorecard Oak --player JOHNSMIT.dat --paper |a4 letter
parvella-data scorecard Oak --paper letter --output |card.pdf club
parvella-data --data club scorecard Oak --player |MARYJONE.dat
parvella-data scorecard |
parvella-data --data club site |club
parvella-data site -|--data --help
parvella-data si|site
EOF_TABLE

[ $status -eq 0 ] && echo "parvella-data completion: every case passed"
exit $status
