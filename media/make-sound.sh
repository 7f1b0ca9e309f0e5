#!/bin/sh
# Synthesises one of the app's short sounds with sox, so no recorded audio
# has to be shipped in the repository.
#   make-sound.sh award <out.mp3>   rising four-note chime (~1.2 s)
#   make-sound.sh new   <out.mp3>   soft two-tone blip (~0.3 s)
# Needs sox with MP3 support (Debian: sox, libsox-fmt-mp3).
set -eu

kind="$1"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT INT TERM

rate=44100

# note <file> <pitch> <length> <start delay> <gain dB>
# A bell-like tone: a pluck with a quieter octave above for shimmer, a fast
# attack and an exponential-ish fade, delayed to its place in the phrase.
note() {
  sox -q -n -r "$rate" -c 1 "$work/a.wav" synth "$3" pluck "$2"
  sox -q -n -r "$rate" -c 1 "$work/b.wav" synth "$3" sine "$2" vol 0.35
  sox -q -m "$work/a.wav" "$work/b.wav" "$work/c.wav" fade q 0.005 "$3" "$(echo "$3" | awk '{print $1*0.8}')"
  sox -q "$work/c.wav" "$1" gain "$5" pad "$4"
  rm -f "$work/a.wav" "$work/b.wav" "$work/c.wav"
}

case "$kind" in
  award)
    # C major arpeggio climbing to the octave, the last note ringing longest.
    note "$work/n1.wav" C5 0.45 0.00 -6
    note "$work/n2.wav" E5 0.45 0.11 -6
    note "$work/n3.wav" G5 0.50 0.22 -5
    note "$work/n4.wav" C6 0.85 0.34 -3
    note "$work/n5.wav" E6 0.80 0.36 -12
    sox -q -m "$work/n1.wav" "$work/n2.wav" "$work/n3.wav" "$work/n4.wav" "$work/n5.wav" "$work/dry.wav"
    sox -q "$work/dry.wav" "$work/mix.wav" pad 0 0.2 reverb 30 50 60 gain -n -1 fade t 0 1.2 0.25
    ;;
  new)
    # Two quick soft sine tones a fourth apart.
    sox -q -n -r "$rate" -c 1 "$work/t1.wav" synth 0.12 sine A5 fade h 0.01 0.12 0.08 gain -10
    sox -q -n -r "$rate" -c 1 "$work/t2.wav" synth 0.18 sine D6 fade h 0.01 0.18 0.14 gain -10 pad 0.09
    sox -q -m "$work/t1.wav" "$work/t2.wav" "$work/dry.wav"
    sox -q "$work/dry.wav" "$work/mix.wav" pad 0 0.03 gain -n -4 fade t 0 0.3 0.1
    ;;
  *)
    echo "make-sound.sh: unknown sound '$kind' (award or new)" >&2
    exit 2
    ;;
esac

mkdir -p "$(dirname "$out")"
sox -q "$work/mix.wav" -C 128 "$out.tmp.mp3"
mv "$out.tmp.mp3" "$out"
