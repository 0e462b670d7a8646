"""The Python module pomuron as installed: the tool's bytes, its errors, its sample view, and the
example script. Run with PYTHONPATH and LD_LIBRARY_PATH set to a temporary install prefix, and
POMURON_CLI, POMURON_EXAMPLES and POMURON_RENDER_PY in the environment."""

import ctypes
import gc
import os
import random
import subprocess
import tempfile
import unittest

import pomuron

CLI = os.environ["POMURON_CLI"]
EXAMPLES = os.environ["POMURON_EXAMPLES"]
RENDER_PY = os.environ["POMURON_RENDER_PY"]
OPTIONS = {"--length-scale": "length_scale", "--length-ms": "length_ms", "--volume": "volume",
           "--intonation": "intonation", "--pitch": "pitch", "--rate": "rate_hz", "--bits": "bits"}


def tool(*args):
    return subprocess.run([CLI, "render", *args, "-o", "-"], check=True, capture_output=True).stdout


class Render(unittest.TestCase):
    def test_the_examples_are_the_tools_bytes(self):
        with open(os.path.join(EXAMPLES, "examples.txt"), encoding="utf-8") as listing:
            lines = [line.split() for line in listing if line.strip() and not line.startswith("#")]
        self.assertGreaterEqual(len(lines), 30)
        for file, text, *options in lines:
            settings = {OPTIONS[name]: int(value) for name, value in zip(options[::2], options[1::2])}
            got = pomuron.render(text, seed=5, **settings).wave
            self.assertEqual(got, tool("--doc", os.path.join(EXAMPLES, file), "--seed", "5"), file)

    def test_random_settings_are_the_tools_bytes(self):
        rng = random.Random(22)
        for word in ["ぴゅーん", "ドカッ", "ガタンゴトン", "ざあっ", "ピロリロリン", "ぽん"]:
            kana = len(pomuron.decode(word)) - 1
            settings = {"length_ms": rng.randint(50 * kana, 450 * kana), "volume": rng.randint(0, 100),
                        "intonation": rng.randint(0, 100), "pitch": rng.randint(0, 100),
                        "rate_hz": rng.choice([11025, 22050, 44100]), "bits": rng.choice([8, 16])}
            seed = rng.randrange(2**32)
            args = [word, "--seed", str(seed)]
            for name, field in OPTIONS.items():
                if field in settings:
                    args += [name, str(settings[field])]
            self.assertEqual(pomuron.render(word, seed=seed, **settings).wave, tool(*args), word)

    def test_the_samples_are_a_view_of_the_image(self):
        for bits, form in ((16, "h"), (8, "B")):
            sound = pomuron.render("ぴゅーん", pitch=60, seed=1, bits=bits)
            self.assertEqual(sound.samples.format, form)
            self.assertEqual(sound.samples.nbytes, len(sound.wave) - 44)
            self.assertEqual(sound.samples.tobytes(), sound.wave[44:])
            self.assertEqual((sound.bits, sound.rate_hz, sound.read_whole), (bits, 44100, True))
            address = ctypes.c_void_p()
            pomuron._lib.pomuron_sound_samples(sound._handle, ctypes.byref(address), None, None, None)
            self.assertEqual(ctypes.addressof(sound.samples.obj), address.value)  # not a copy
        # The view keeps the sound's memory alive after the sound object has gone.
        wave = pomuron.render("ドカッ", seed=3).wave
        view = pomuron.render("ドカッ", seed=3).samples
        gc.collect()
        self.assertEqual(view.tobytes(), wave[44:])

    def test_failures_raise_the_status_and_its_message(self):
        cases = [("漢", {}, pomuron.Status.NOT_A_KANA), ("\U0001F600", {}, pomuron.Status.NOT_SHIFT_JIS),
                 ("", {}, pomuron.Status.NOT_A_SOUND), ("か", {"pitch": 101}, pomuron.Status.OUT_OF_RANGE),
                 ("かき", {"length_ms": 99}, pomuron.Status.LENGTH_OUT_OF_RANGE),
                 ("か" * 41, {}, pomuron.Status.TOO_LONG), ("\udce3", {}, pomuron.Status.INVALID_UTF8),
                 ("か", {"seed": -1}, pomuron.Status.OUT_OF_RANGE), ("か\0か", {}, pomuron.Status.NOT_A_KANA)]
        for text, settings, status in cases:
            with self.assertRaises(pomuron.Error) as caught:
                pomuron.render(text, **settings)
            self.assertEqual(caught.exception.status, status, text)
            self.assertTrue(caught.exception.message)
        with self.assertRaises(pomuron.Error) as caught:
            pomuron.render("漢")
        self.assertEqual(str(caught.exception), "the text holds a character that is not a kana of a sound word")

    def test_decode_and_curves(self):
        printed = subprocess.run([CLI, "decode", "ぴゅーん"], check=True, capture_output=True, text=True).stdout
        self.assertEqual(pomuron.decode("ぴゅーん"), [int(code) for code in printed.split()])
        curves = pomuron.curves("ぴゅーん", pitch=60)
        self.assertEqual(sorted(curves), ["amplitude", "onset", "pitch", "waveform"])
        self.assertEqual({len(c) for c in curves.values()}, {pomuron.CURVE_POINTS})


class Example(unittest.TestCase):
    def test_render_py(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "out.wav")
            for args, seed in ((["ぴゅーん", out, "7"], "7"), (["ガタンゴトン", out], "0")):
                subprocess.run(["python3", RENDER_PY, *args], check=True)
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), tool(args[0], "--seed", seed))
            for args in (["漢", out], ["ぽん", out, "1x"], ["ぽん"]):
                run = subprocess.run(["python3", RENDER_PY, *args], capture_output=True, text=True)
                self.assertEqual(run.returncode, 1, args)
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)


if __name__ == "__main__":
    unittest.main()
