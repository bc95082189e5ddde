#!/usr/bin/env bash
# Rebuilds the tiny clips the audio tests read (sox). Lengths and formats are what the tests expect.
set -euo pipefail
cd "$(dirname "$0")"
sox -n -r 8000 -b 16 -c 1 tone.wav synth 0.5 sine 440 gain -6
sox -n -r 8000 -c 1 tone.ogg synth 0.5 sine 440 gain -6
sox -n -r 16000 -b 16 -c 2 chord.flac synth 0.25 sine 330 sine 440 gain -6
