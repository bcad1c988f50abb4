#!/usr/bin/env python3
# Writes clip.avi, the video the media window's playback test plays: 16 x 16 pixels of
# uncompressed RGB, 10 frames at 5 frames a second (2 seconds), a colour ramp so that each
# frame differs. Run from this folder to make it again; the result is committed.
import struct

W, H, FPS, FRAMES = 16, 16, 5, 10

def chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad

def lst(kind, data):
    return b"LIST" + struct.pack("<I", len(data) + 4) + kind + data

row = W * 3
frame_size = row * H
frames = []
for f in range(FRAMES):
    px = bytearray()
    for y in range(H):
        for x in range(W):
            px += bytes((x * 16 % 256, y * 16 % 256, f * 25 % 256))  # B, G, R
    frames.append(bytes(px))

avih = struct.pack("<IIIIIIIIII16x", 1000000 // FPS, frame_size * FPS, 0, 0x10, FRAMES, 0, 1, frame_size, W, H)
strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIiI4h", 0, 0, 0, 0, 1, FPS, 0, FRAMES, frame_size, -1, 0, 0, 0, W, H)
strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, frame_size, 0, 0, 0, 0)
hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))

movi_data = b""
index = b""
for fr in frames:
    offset = 4 + len(movi_data)  # from the 'movi' fourcc
    movi_data += chunk(b"00db", fr)
    index += b"00db" + struct.pack("<III", 0x10, offset, len(fr))
movi = lst(b"movi", movi_data)
body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
with open("clip.avi", "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
