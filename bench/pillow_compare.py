#!/usr/bin/python3
"""Frame remapping and usage counting against Pillow on the same P-mode picture.

Usage: pillow_compare.py PATH/TO/imaging_timings [SIZE] [REPEATS]

Pillow's Image.remap_palette and Image.histogram are timed here, best of
REPEATS; our remap and count run in the native helper on the very same bytes
and palettes in the same run. The results are checked for equality before
the ratios are printed.
"""
import os
import random
import subprocess
import sys
import tempfile
import time

from PIL import Image


def best_of(repeats, action):
    best = float("inf")
    result = None
    for _ in range(repeats):
        start = time.perf_counter()
        result = action()
        best = min(best, time.perf_counter() - start)
    return best, result


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    helper = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 4096
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 15

    rng = random.Random(2024)
    # A picture of flat bands with 10 % noise, like a frame of an animation;
    # 64 different rows repeated down the picture.
    rows = []
    for y in range(64):
        rows.append(bytes((y * 4 + x // 64) & 0xFF if rng.random() < 0.9 else rng.randrange(256)
                          for x in range(size)))
    pixels = b"".join(rows[y % 64] for y in range(size))
    image = Image.frombytes("P", (size, size), bytes(pixels))
    palette_rgb = []
    for i in range(256):
        palette_rgb += [i, (i * 37) & 0xFF, 255 - i]
    image.putpalette(palette_rgb)

    # Every entry moved: a random permutation of the palette.
    dest_map = list(range(256))
    rng.shuffle(dest_map)

    remap_time, remapped = best_of(repeats, lambda: image.remap_palette(dest_map))
    histogram_time, histogram = best_of(repeats, image.histogram)

    old_block = bytearray(1024)
    new_block = bytearray(1024)
    for i in range(256):
        old_block[i * 4:i * 4 + 3] = bytes(palette_rgb[i * 3:i * 3 + 3])
        j = dest_map[i]
        new_block[i * 4:i * 4 + 3] = bytes(palette_rgb[j * 3:j * 3 + 3])

    with tempfile.TemporaryDirectory() as folder:
        paths = {name: os.path.join(folder, name) for name in ("pixels", "old", "new", "out", "counts")}
        for name, data in (("pixels", pixels), ("old", old_block), ("new", new_block)):
            with open(paths[name], "wb") as f:
                f.write(data)
        output = subprocess.run(
            [helper, str(size), str(size), paths["pixels"], paths["old"], paths["new"], str(repeats),
             paths["out"], paths["counts"]],
            check=True, capture_output=True, text=True).stdout
        ours = dict((key, float(value)) for key, value in (line.split() for line in output.split("\n") if line))
        with open(paths["out"], "rb") as f:
            our_pixels = f.read()
        with open(paths["counts"]) as f:
            our_counts = [int(line) for line in f]

    if our_pixels != remapped.tobytes():
        sys.exit("remapped pixels differ from Pillow's")
    if remapped.getpalette()[:768] != list(new_block[i] for i in range(1024) if i % 4 != 3):
        sys.exit("Pillow's new palette is not ours")
    if our_counts != histogram[:256]:
        sys.exit("counts differ from Pillow's histogram")

    print(f"{size}x{size} P-mode picture, best of {repeats}, results identical")
    print(f"Pillow remap_palette / our remap (in place)      : {remap_time / ours['remap']:.1f}x")
    print(f"Pillow remap_palette / our copy + remap           : {remap_time / ours['copy_remap']:.1f}x")
    print(f"Pillow histogram     / our usage count (AddBitmap): {histogram_time / ours['count']:.1f}x")


if __name__ == "__main__":
    main()
