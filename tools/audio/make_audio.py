#!/usr/bin/env python3
"""Builds the packaged sounds and the audio event list from the text sources in assets/audio.

  make_audio.py outputs --sources DIR
      One line per sound to build: "<kind> <name>" (kind: voice or synth). Fails when the event
      list names a file that has neither a voice line nor a recipe.
  make_audio.py sound NAME --sources DIR --out FILE.mp3 --lips FILE.lips --work DIR
      Builds one sound (espeak-ng + sox + lame) and writes its lip-sync digits (voices) or four
      spaces (effects and music) to the .lips file.
  make_audio.py list --sources DIR --lips-dir DIR --out audio.xml
      Writes the event list from events.txt and the .lips files.

The formats are described in docs/audio.md. Every external program is run with an argument
vector (never through a shell).
"""
import argparse
import array
import math
import os
import re
import shutil
import subprocess
import sys
import wave

RATE = 44100
LIPS_PER_SECOND = 12  # one digit per display frame of the menus
NO_MOUTH = "    "
WAVES = {"sine", "square", "triangle", "sawtooth", "trapezium", "pluck", "whitenoise", "pinknoise", "brownnoise"}
# sox effects a recipe may name (with numeric arguments only).
EFFECTS = {"bandpass", "highpass", "lowpass", "tremolo", "echo", "reverb", "overdrive", "chorus", "phaser",
           "bass", "treble", "flanger", "gain"}
NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMITONES = {"c": -9, "d": -7, "e": -5, "f": -4, "g": -2, "a": 0, "b": 2}


class SourceError(Exception):
    pass


def read_table(path):
    """Lines of "a | b | c" fields; "#" starts a comment line; blank lines are skipped."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            rows.append((n, [field.strip() for field in text.split("|")]))
    return rows


def read_events(src):
    events = []
    for n, fields in read_table(os.path.join(src, "events.txt")):
        if len(fields) != 4:
            raise SourceError(f"events.txt:{n}: expected 'event | use | volume | files'")
        name, use, volume, files = fields
        if use not in ("music", "sfx", "voice"):
            raise SourceError(f"events.txt:{n}: use must be music, sfx or voice, not '{use}'")
        if not re.fullmatch(r"-?\d+", volume):
            raise SourceError(f"events.txt:{n}: volume must be an integer")
        names = files.split()
        if not names:
            raise SourceError(f"events.txt:{n}: no files")
        for f in names:
            if not re.fullmatch(r"[a-z0-9_]+", f):
                raise SourceError(f"events.txt:{n}: file name '{f}' must be lower-case letters, digits and _")
        events.append((name, use, volume, names))
    return events


def read_voices(src):
    """File name -> (spoken text, the least length in seconds or 0)."""
    voices = {}
    for n, fields in read_table(os.path.join(src, "voices.txt")):
        if len(fields) not in (2, 3) or not fields[1]:
            raise SourceError(f"voices.txt:{n}: expected 'file | spoken text' or 'file | spoken text | seconds'")
        if fields[0] in voices:
            raise SourceError(f"voices.txt:{n}: '{fields[0]}' twice")
        least = number(fields[2], f"voices.txt:{n}: the least length") if len(fields) == 3 else 0.0
        if not 0 <= least <= 60:
            raise SourceError(f"voices.txt:{n}: the least length must be 0 to 60 seconds")
        voices[fields[0]] = (fields[1], least)
    return voices


def read_recipes(src):
    recipes = {}
    for n, fields in read_table(os.path.join(src, "recipes.txt")):
        if len(fields) != 3:
            raise SourceError(f"recipes.txt:{n}: expected 'file | effect or music | clauses'")
        name, kind, body = fields
        if kind not in ("effect", "music"):
            raise SourceError(f"recipes.txt:{n}: kind must be effect or music")
        if name in recipes:
            raise SourceError(f"recipes.txt:{n}: '{name}' twice")
        recipes[name] = (kind, [c.strip() for c in body.split(";") if c.strip()], n)
    return recipes


def fallback_names():
    return ["silence", "beep"]


def all_sounds(src):
    events = read_events(src)
    voices = read_voices(src)
    recipes = read_recipes(src)
    wanted = []
    for _, use, _, files in events:
        for f in files:
            if f not in wanted:
                wanted.append(f)
    for f in fallback_names() + sorted(recipes):
        if f not in wanted:
            wanted.append(f)
    for f in voices:
        if f not in wanted:
            wanted.append(f)
    out = []
    for f in wanted:
        if f in voices and f in recipes:
            raise SourceError(f"'{f}' has both a voice line and a recipe")
        if f in voices:
            out.append(("voice", f))
        elif f in recipes:
            out.append(("synth", f))
        else:
            raise SourceError(f"'{f}' is named by events.txt but has no voice line and no recipe")
    return out


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise SourceError(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise SourceError(f"{path}: expected 16-bit mono")
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            data.byteswap()
        return data, w.getframerate()


def lip_digits(samples, rate):
    """One mouth digit per equal slice of the recording, from its loudness and brightness."""
    duration = len(samples) / rate
    n = max(8, int(round(duration * LIPS_PER_SECOND)))
    slices = []
    for i in range(n):
        a = len(samples) * i // n
        b = max(a + 1, len(samples) * (i + 1) // n)
        part = samples[a:b]
        energy = sum(s * s for s in part) / len(part)
        crossings = sum(1 for j in range(1, len(part)) if (part[j - 1] < 0) != (part[j] < 0))
        slices.append((math.sqrt(energy), crossings / len(part)))
    peak = max((r for r, _ in slices), default=0) or 1
    digits = []
    for rms, zcr in slices:
        level = rms / peak
        if level < 0.08:
            d = "1"  # rest
        elif zcr > 0.18:
            d = "6"  # teeth: hissing sounds
        elif level < 0.3:
            d = "2"  # small open
        elif level > 0.75:
            d = "3"  # wide open
        elif zcr < 0.035:
            d = "4"  # round "o"
        else:
            d = "5"  # smile-open
        digits.append(d)
    digits[-1] = "1"  # the mouth closes at the end of the line
    return "".join(digits)


def encode_mp3(wav, out):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".part"
    run(["lame", "--quiet", "--noreplaygain", "-b", "96", "-m", "m", wav, tmp])
    os.replace(tmp, out)


def build_voice(text, least, work):
    """The spoken line; silence after it up to LEAST seconds when it is shorter."""
    raw = os.path.join(work, "raw.wav")
    clean = os.path.join(work, "clean.wav")
    # A bright, friendly voice, a little higher and slower than the default.
    run(["espeak-ng", "-v", "en-us+f3", "-p", "70", "-s", "135", "-a", "150", "-w", raw, "--", text])
    run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", clean,
         "silence", "1", "0.01", "-45d", "reverse", "silence", "1", "0.01", "-45d", "reverse",
         "treble", "+2", "pad", "0.04", "0.12", "gain", "-n", "-1"])
    samples, rate = read_wav(clean)
    if len(samples) < least * rate:
        padded = os.path.join(work, "padded.wav")
        run(["sox", clean, padded, "pad", "0", f"{least - len(samples) / rate:.6f}"])
        clean = padded
        samples, rate = read_wav(clean)
    return clean, lip_digits(samples, rate)


def frequency(token):
    """Hz from "440", "C5", "F#3", "Bb4"; sweeps "A:B" stay sweeps for sox."""
    if ":" in token:
        a, b = token.split(":", 1)
        return f"{frequency(a)}:{frequency(b)}"
    m = NOTE_RE.match(token)
    if m:
        letter, accidental, octave = m.groups()
        semis = SEMITONES[letter.lower()] + (1 if accidental == "#" else -1 if accidental == "b" else 0)
        semis += (int(octave) - 4) * 12
        return f"{440.0 * 2 ** (semis / 12):.3f}"
    try:
        hz = float(token)
    except ValueError:
        raise SourceError(f"'{token}' is neither a frequency nor a note name")
    if not 0 < hz < 20000:
        raise SourceError(f"frequency {token} out of range")
    return f"{hz:g}"


def number(text, what):
    try:
        return float(text)
    except ValueError:
        raise SourceError(f"{what} '{text}' is not a number")


def effect_args(spec):
    """"echo,0.8,0.7,60,0.3" -> ["echo", "0.8", ...]; only known effects with numeric arguments."""
    parts = spec.split(",")
    if parts[0] not in EFFECTS:
        raise SourceError(f"effect '{parts[0]}' is not allowed")
    for p in parts[1:]:
        if not re.fullmatch(r"[-+]?\d+(\.\d+)?[kdhq]?", p):
            raise SourceError(f"effect argument '{p}' is not a number")
    return parts


def options(tokens):
    """key=value options (fx= may repeat, in order) and the plain tokens."""
    opts = {"fx": []}
    rest = []
    for t in tokens:
        if "=" in t:
            k, v = t.split("=", 1)
            if k == "fx":
                opts["fx"].append(v)
            elif k in ("gain", "att", "rel", "bpm", "wave", "start"):
                opts[k] = v
            else:
                raise SourceError(f"unknown option '{k}'")
        else:
            rest.append(t)
    return opts, rest


def synth_note(path, wave_kind, pitch, dur, gain_db, attack, release, fx):
    if wave_kind not in WAVES:
        raise SourceError(f"unknown wave '{wave_kind}'")
    if dur <= 0:
        raise SourceError("a note needs a positive duration")
    cmd = ["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "synth", f"{dur:.6f}", wave_kind]
    if not wave_kind.endswith("noise"):
        cmd.append(frequency(pitch))
    attack = min(attack, dur / 2)
    release = min(release, dur - attack)
    cmd += ["fade", "q", f"{attack:.6f}", f"{dur:.6f}", f"{release:.6f}", "gain", f"{gain_db:g}"]
    for f in fx:
        cmd += effect_args(f)
    # Effects with tails (echo, reverb) must not change the note's length.
    cmd += ["pad", "0", f"{dur:.6f}", "trim", "0", f"{dur:.6f}"]
    run(cmd)


def add_notes(layers, work, when, wave_kind, pitch, dur, gain_db, attack, release, fx):
    """One layer per tone of a chord ("C4+E4+G4"), each quieter so the chord is as loud as a tone."""
    tones = pitch.split("+")
    for tone in tones:
        path = os.path.join(work, f"n{len(layers)}.wav")
        synth_note(path, wave_kind, tone, dur, gain_db - 20 * math.log10(len(tones)), attack, release, fx)
        layers.append((when, path))


def build_synth(name, kind, clauses, work):
    """Renders a recipe: layers of notes placed in time, mixed, then levelled."""
    layers = []  # (start seconds, wav path)
    length = None
    post = []
    for clause in clauses:
        tokens = clause.split()
        head = tokens[0]
        if head == "length":
            length = number(tokens[1], "length")
        elif head == "fx":
            post += [effect_args(t) for t in tokens[1:]]
        elif head == "at":
            # at T WAVE PITCH DUR [gain=dB] [att=s] [rel=s] [fx=effect,args]
            opts, rest = options(tokens[1:])
            if len(rest) != 4:
                raise SourceError(f"{name}: 'at' needs time, wave, pitch and duration: {clause}")
            t, wave_kind, pitch, dur = rest
            add_notes(layers, work, number(t, "time"), wave_kind, pitch, number(dur, "duration"),
                      number(opts.get("gain", "0"), "gain"), number(opts.get("att", "0.005"), "attack"),
                      number(opts.get("rel", "0.05"), "release"), opts["fx"])
        elif head == "tune":
            # tune bpm=B wave=W [gain=dB] [start=beats] [att=s] [rel=s] : PITCH*BEATS ...  ("-" rests)
            if ":" not in tokens:
                raise SourceError(f"{name}: a tune needs ':' before its notes")
            split = tokens.index(":")
            opts, _ = options(tokens[1:split])
            bpm = number(opts.get("bpm", "0"), "bpm")
            if bpm <= 0:
                raise SourceError(f"{name}: a tune needs bpm=")
            beat = 60.0 / bpm
            when = number(opts.get("start", "0"), "start") * beat
            for note in tokens[split + 1:]:
                pitch, _, beats = note.partition("*")
                dur = number(beats or "1", "beats") * beat
                if pitch != "-":
                    add_notes(layers, work, when, opts.get("wave", "sine"), pitch, dur,
                              number(opts.get("gain", "0"), "gain"), number(opts.get("att", "0.005"), "attack"),
                              number(opts.get("rel", str(min(0.08, dur / 3))), "release"), [])
                when += dur
        else:
            raise SourceError(f"{name}: unknown clause '{head}'")
    mixed = os.path.join(work, "mix.wav")
    if not layers:
        run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", mixed, "trim", "0", f"{length or 1:.6f}"])
        return mixed
    end = max(t + soxi_seconds(p) for t, p in layers)
    total = length if length else end
    placed = []
    for i, (t, p) in enumerate(layers):
        q = os.path.join(work, f"p{i}.wav")
        run(["sox", p, q, "pad", f"{t:.6f}", "0", "pad", "0", f"{max(0.0, total - t):.6f}", "trim", "0", f"{total:.6f}"])
        placed.append(q)
    raw = os.path.join(work, "raw.wav")
    if len(placed) == 1:
        shutil.copyfile(placed[0], raw)
    else:
        cmd = ["sox", "-m"]
        for p in placed:
            cmd += ["-v", "1", p]
        run(cmd + [raw])
    post_cmd = ["sox", raw, mixed]
    for fx in post:
        post_cmd += fx
    post_cmd += ["pad", "0", f"{total:.6f}", "trim", "0", f"{total:.6f}"]
    run(post_cmd)
    level(mixed, os.path.join(work, "level.wav"), -20.0 if kind == "music" else -15.0)
    return os.path.join(work, "level.wav")


def soxi_seconds(path):
    with wave.open(path, "rb") as w:
        return w.getnframes() / w.getframerate()


def level(src, dst, target_rms_db):
    """Gain to the target loudness (RMS), never above -1 dB peak."""
    stats = run(["sox", src, "-n", "stats"]).stderr
    rms = re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", stats)
    peak = re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", stats)
    if not rms or rms.group(1) == "-inf":
        shutil.copyfile(src, dst)
        return
    gain = min(target_rms_db - float(rms.group(1)), -1.0 - float(peak.group(1)))
    run(["sox", src, dst, "gain", f"{gain:.3f}"])


def build_sound(name, src, out, lips_out, work):
    voices = read_voices(src)
    recipes = read_recipes(src)
    if os.path.isdir(work):
        shutil.rmtree(work)
    os.makedirs(work)
    if name in voices:
        wav, lips = build_voice(*voices[name], work)
    elif name in recipes:
        kind, clauses, line = recipes[name]
        try:
            wav = build_synth(name, kind, clauses, work)
        except SourceError as e:
            raise SourceError(f"recipes.txt:{line}: {e}")
        lips = NO_MOUTH
    else:
        raise SourceError(f"no voice line and no recipe for '{name}'")
    encode_mp3(wav, out)
    os.makedirs(os.path.dirname(os.path.abspath(lips_out)), exist_ok=True)
    with open(lips_out, "w", encoding="utf-8") as f:
        f.write(lips)
    shutil.rmtree(work, ignore_errors=True)


def xml_attr(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;"))


def write_list(src, lips_dir, out):
    lines = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>', "<xml>"]
    for name, use, volume, files in read_events(src):
        audio = []
        for f in files:
            with open(os.path.join(lips_dir, f + ".lips"), encoding="utf-8") as lf:
                lips = lf.read()
            if use != "voice":
                lips = NO_MOUTH
            audio.append(f'<audio file="{xml_attr(f)}" lips="{xml_attr(lips)}"/>')
        lines.append(f'  <event eventname="{xml_attr(name)}" volume="{volume}">{"".join(audio)}</event>')
    lines.append("</xml>")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(tmp, out)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="cmd", required=True)
    o = sub.add_parser("outputs")
    o.add_argument("--sources", required=True)
    s = sub.add_parser("sound")
    s.add_argument("name")
    s.add_argument("--sources", required=True)
    s.add_argument("--out", required=True)
    s.add_argument("--lips", required=True)
    s.add_argument("--work", required=True)
    l = sub.add_parser("list")
    l.add_argument("--sources", required=True)
    l.add_argument("--lips-dir", required=True)
    l.add_argument("--out", required=True)
    a = p.parse_args(argv)
    try:
        if a.cmd == "outputs":
            for kind, name in all_sounds(a.sources):
                print(kind, name)
        elif a.cmd == "sound":
            build_sound(a.name, a.sources, a.out, a.lips, a.work)
        else:
            write_list(a.sources, a.lips_dir, a.out)
    except (SourceError, OSError) as e:
        print(f"make_audio: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
