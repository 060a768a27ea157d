#!/usr/bin/env bash
# Runs the keystroke benchmark at the given item counts (default 1,000 to 1,000,000) and plots
# its median, worst and first-after-a-sale keystroke against the item count with gnuplot.
# Usage: screens/bench/keystroke_plot.sh BENCH OUT.svg [item counts...]
set -euo pipefail
bench=$1 out=$2
shift 2
data=$(mktemp)
trap 'rm -f "$data"' EXIT
QT_QPA_PLATFORM=offscreen "$bench" "$@" | tee /dev/stderr | awk '$1 == "plot" {print $2, $3, $4, $5}' >"$data"
gnuplot <<GNUPLOT
set terminal svg size 640,400 dynamic font "DejaVu Sans,11"
set output "$out"
set logscale xy
set xlabel "stock items"
set ylabel "keystroke (ms)"
set key top left
set grid
set format x "%.0s%c"
plot "$data" using 1:2 with linespoints title "median", \
     "$data" using 1:3 with linespoints title "worst", \
     "$data" using 1:4 with linespoints title "first after a sale", \
     16 with lines dashtype 2 title "one 60 Hz frame"
GNUPLOT
