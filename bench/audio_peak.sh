#!/usr/bin/env bash
# The mix's loudest samples in real rides: the game plays into SDL's disk audio driver in a real
# window under Xvfb at real frame times, and sox reads the peak off the file it wrote.
#
#   bench/audio_peak.sh [GAME] [SECONDS]
#
# GAME defaults to build/apps/wheelie/wheelie, SECONDS (wall time per ride) to 10. Each ride
# prints its peak in dBFS, how many samples went past -1 dBFS and how many reached full scale.
set -euo pipefail
game=${1:-build/apps/wheelie/wheelie}
seconds=${2:-10}
command -v sox >/dev/null || { echo "audio_peak: needs sox (apt-get install sox)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "audio_peak: needs xvfb-run" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ride() { # NAME ARGS...
    local name=$1
    shift
    local raw="$work/$name.raw" profile="$work/$name-profile"
    mkdir -p "$profile"
    # The run is ended by the clock, not by a frame count: counted frames are not real time.
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" \
        timeout -s INT "$seconds" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$game" --profile "$profile" "$@" >"$work/$name.log" 2>&1 || true
    if [[ ! -s $raw ]]; then
        echo "$name: no audio written (see the log below)"
        tail -5 "$work/$name.log"
        return
    fi
    # The mixer asks for 32-bit float stereo at 44.1 kHz; the disk driver writes it as asked.
    local fmt=(-t raw -r 44100 -e floating-point -b 32 -c 2)
    local peak counts
    peak=$(sox "${fmt[@]}" "$raw" -n stat 2>&1 | awk '/Maximum amplitude/ {a=$3} /Minimum amplitude/ {b=-$3} END {print (a>b?a:b)}')
    # Samples past -1 dBFS (0.8912509), and samples at full scale (what a hard clip leaves), either channel.
    counts=$(od -An -v -f -w4 "$raw" | awk '{v=$1<0?-$1:$1; if (v>0.8912515) o++; if (v>=0.99999) f++} END {print o+0, f+0}')
    awk -v p="$peak" -v c="$counts" -v n="$name" -v s="$(stat -c %s "$raw")" 'BEGIN {
        split(c, k, " ")
        db = p > 0 ? 20 * log(p) / log(10) : -200
        printf "%-10s %5.1f s of sound  peak %.5f (%.3f dBFS)  past -1 dBFS: %d  at full scale: %d\n", n, s / 8 / 44100, p, db, k[1], k[2] }'
}

ride level1 --level 1 --autopilot wheelie
ride throttle --level 1 --autopilot throttle
ride drift --level 2 --autopilot drift
ride drag --mode drag --autopilot drag
