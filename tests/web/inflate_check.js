// The page's inflate seam, zlib compiled into the module, against streams made by node's zlib:
// true only for a sound zlib stream that inflates to exactly the size asked for, with nothing
// after it. The cases run one after the other through the one inflater the seam keeps, so a
// stream refused halfway must leave it whole for the next.
//   node --no-experimental-fetch inflate_check.js MODULE.js
"use strict";
const zlib = require("zlib");
const [modulePath] = process.argv.slice(2);

const plain = Buffer.from("the player's sword: ".repeat(400) + "Fiery Soul Trap");
const sound = zlib.deflateSync(plain);
const flipped = (bytes, at) => {
  const copy = Buffer.from(bytes);
  copy[at < 0 ? copy.length + at : at] ^= 0x01;
  return copy;
};
const cases = [
  { name: "a sound stream of the stated size", input: sound, size: plain.length, sound: true },
  { name: "a stream of nothing, stated as 0", input: zlib.deflateSync(Buffer.alloc(0)), size: 0,
    sound: true, expected: Buffer.alloc(0) },
  { name: "stated one byte short", input: sound, size: plain.length - 1, sound: false },
  { name: "stated one byte long", input: sound, size: plain.length + 1, sound: false },
  { name: "its checksum wrong", input: flipped(sound, -1), size: plain.length, sound: false },
  { name: "its data damaged", input: flipped(sound, 40), size: plain.length, sound: false },
  { name: "cut short", input: sound.subarray(0, sound.length - 6), size: plain.length,
    sound: false },
  { name: "a byte after its end", input: Buffer.concat([sound, Buffer.from([7])]),
    size: plain.length, sound: false },
  { name: "a zero byte after its end", input: Buffer.concat([sound, Buffer.from([0])]),
    size: plain.length, sound: false },
  { name: "a second stream after it",
    input: Buffer.concat([zlib.deflateSync(plain.subarray(0, 100)),
                          zlib.deflateSync(plain.subarray(100))]),
    size: plain.length, sound: false },
  { name: "raw deflate, no zlib header", input: zlib.deflateRawSync(plain), size: plain.length,
    sound: false },
  { name: "no bytes at all", input: Buffer.alloc(0), size: plain.length, sound: false },
  { name: "a sound stream again, after those refused", input: sound, size: plain.length,
    sound: true },
];

require(modulePath)().then((module) => {
  let failed = 0;
  for (const c of cases) {
    const input = module._malloc(Math.max(1, c.input.length));
    const out = module._malloc(Math.max(1, c.size));
    module.HEAPU8.set(c.input, input);
    const result = module._inflate_check(input, c.input.length, out, c.size) === 1;
    const expected = c.expected || plain.subarray(0, c.size);
    const bytesRight = !result || Buffer.from(module.HEAPU8.subarray(out, out + c.size)).equals(expected);
    const ok = result === c.sound && bytesRight;
    console.log(`${ok ? "ok  " : "FAIL"} ${c.name}: ${result ? "sound" : "refused"}` +
                (bytesRight ? "" : ", but its bytes differ"));
    if (!ok) failed += 1;
    module._free(input);
    module._free(out);
  }
  console.log(`${cases.length - failed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
});
