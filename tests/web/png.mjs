// Screenshots as pixels: a PNG of 8 bits a channel, grey, RGB or RGBA, not interlaced, as every
// engine's driver takes them, decoded to RGBA; and how two of them differ.
import { inflateSync } from "node:zlib";

export function decode(bytes) {
  if (bytes.subarray(1, 4).toString() !== "PNG") throw new Error("not a PNG");
  let at = 8;
  let header = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.subarray(at + 4, at + 8).toString();
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9],
        interlace: body[12] };
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels || header.interlace) throw new Error("a PNG of a kind that no driver takes");
  const { width, height } = header;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  // Each row is filtered against the one above it (PNG's five filters).
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const guess = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      rows[y * stride + x] = (value + guess) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    const from = rows.subarray(i * channels, (i + 1) * channels);
    const [r, g, b, a] = channels === 1 ? [from[0], from[0], from[0], 255]
      : [from[0], from[1], from[2], channels === 4 ? from[3] : 255];
    pixels.set([r, g, b, a], i * 4);
  }
  return { width, height, pixels };
}

function paeth(left, up, upLeft) {
  const guess = left + up - upLeft;
  const [toLeft, toUp, toUpLeft] = [left, up, upLeft].map((value) => Math.abs(guess - value));
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// How two screenshots of one size differ: the pixels that differ at all, and the most that any one
// channel of them differs by.
export function difference(one, other) {
  const [a, b] = [decode(one), decode(other)];
  if (a.width !== b.width || a.height !== b.height) return { pixels: Infinity, most: 255 };
  let pixels = 0;
  let most = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    let differs = 0;
    for (let c = 0; c < 4; c++) differs = Math.max(differs, Math.abs(a.pixels[i + c] - b.pixels[i + c]));
    if (differs) pixels++;
    most = Math.max(most, differs);
  }
  return { pixels, most };
}
