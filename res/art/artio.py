"""Byte-level readers and writers shared by the art tools: packed DIBs and .bmp files, the .ico
container, and just enough PNG to read what rsvg-convert writes and to write contact sheets.

Everything here is plain Python so the tools run on a bare python3.
"""

import struct
import zlib

BMP_FILE_HEADER = 14
INFO_HEADER = 40


def row_bytes(width, bpp):
    """Bytes in one stored pixel row, padded to a multiple of 4."""
    return ((width * bpp + 31) // 32) * 4


def pack_rows(rows, bpp):
    """Pixel rows (top row first, lists of indices) to the stored bytes, bottom row first."""
    width = len(rows[0])
    stride = row_bytes(width, bpp)
    out = bytearray()
    for row in reversed(rows):
        data = bytearray()
        if bpp == 8:
            data.extend(row)
        elif bpp == 4:
            for x in range(0, width, 2):
                hi = row[x]
                lo = row[x + 1] if x + 1 < width else 0
                data.append((hi << 4) | lo)
        elif bpp == 1:
            for x in range(0, width, 8):
                byte = 0
                for bit in range(8):
                    if x + bit < width and row[x + bit]:
                        byte |= 0x80 >> bit
                data.append(byte)
        else:
            raise ValueError("unsupported depth %d" % bpp)
        data.extend(b"\0" * (stride - len(data)))
        out.extend(data)
    return bytes(out)


def unpack_rows(data, width, height, bpp):
    """Stored bytes (bottom row first) back to pixel rows, top row first."""
    stride = row_bytes(width, bpp)
    rows = []
    for r in range(height):
        chunk = data[r * stride:(r + 1) * stride]
        if bpp == 8:
            row = list(chunk[:width])
        elif bpp == 4:
            row = [(chunk[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(width)]
        elif bpp == 1:
            row = [(chunk[x // 8] >> (7 - x % 8)) & 1 for x in range(width)]
        else:
            raise ValueError("unsupported depth %d" % bpp)
        rows.append(row)
    rows.reverse()
    return rows


def info_header(width, height, bpp, size_image, ppm, clr_used):
    return struct.pack("<IiiHHIIiiII", INFO_HEADER, width, height, 1, bpp, 0, size_image,
                       ppm, ppm, clr_used, clr_used)


def colour_table(palette):
    """(r, g, b) triples to the stored B, G, R, 0 entries."""
    return b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)


def packed_dib(rows, bpp, palette, ppm):
    """A packed DIB: header, the whole colour table (biClrUsed = its length), pixels."""
    height = len(rows)
    width = len(rows[0])
    pixels = pack_rows(rows, bpp)
    return info_header(width, height, bpp, len(pixels), ppm, len(palette)) + \
        colour_table(palette) + pixels


def bmp_file(dib):
    """Wraps a packed DIB in the 14-byte file header."""
    header = struct.unpack_from("<IiiHHIIiiII", dib)
    clr_used = header[9]
    offset = BMP_FILE_HEADER + INFO_HEADER + 4 * clr_used
    return b"BM" + struct.pack("<IHHI", BMP_FILE_HEADER + len(dib), 0, 0, offset) + dib


def read_bmp(path):
    """Returns (file header fields, info header fields, palette, rows, packed DIB bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    magic, file_size, res1, res2, offset = struct.unpack_from("<2sIHHI", data)
    dib = data[BMP_FILE_HEADER:]
    info = struct.unpack_from("<IiiHHIIiiII", dib)
    _, width, height, _, bpp, _, _, _, _, clr_used, _ = info
    table = dib[INFO_HEADER:INFO_HEADER + 4 * clr_used]
    palette = [(table[i + 2], table[i + 1], table[i]) for i in range(0, len(table), 4)]
    reserved = [table[i + 3] for i in range(0, len(table), 4)]
    pixels = dib[INFO_HEADER + 4 * clr_used:]
    rows = unpack_rows(pixels, width, abs(height), bpp) if width > 0 else []
    return {
        "magic": magic, "file_size": file_size, "reserved": (res1, res2), "offset": offset,
        "info": info, "palette": palette, "palette_reserved": reserved, "rows": rows,
        "pixels": pixels, "dib": dib, "length": len(data),
    }


def icon_image(rows, mask, palette):
    """One icon image: header (height doubled), 16-entry table, 4-bit colour, 1-bit AND mask."""
    height = len(rows)
    width = len(rows[0])
    colour = pack_rows(rows, 4)
    andmask = pack_rows(mask, 1)
    header = struct.pack("<IiiHHIIiiII", INFO_HEADER, width, height * 2, 1, 4, 0,
                         len(colour) + len(andmask), 0, 0, 0, 0)
    return header + colour_table(palette) + colour + andmask


def ico_file(images):
    """An .ico file from (width, height, image bytes) triples, images stored in order."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, data in images:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in images)


def read_ico(path):
    """Returns the directory entries and, per image, its header, palette, rows and mask."""
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    entries = []
    images = []
    for i in range(count):
        entry = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(entry)
        size, offset = entry[6], entry[7]
        blob = data[offset:offset + size]
        info = struct.unpack_from("<IiiHHIIiiII", blob)
        width, height2 = info[1], info[2]
        height = height2 // 2
        table = blob[INFO_HEADER:INFO_HEADER + 64]
        palette = [(table[j + 2], table[j + 1], table[j]) for j in range(0, 64, 4)]
        colour_len = row_bytes(width, 4) * height
        colour = blob[INFO_HEADER + 64:INFO_HEADER + 64 + colour_len]
        maskdata = blob[INFO_HEADER + 64 + colour_len:]
        images.append({
            "blob": blob, "info": info, "palette": palette,
            "palette_reserved": [table[j + 3] for j in range(0, 64, 4)],
            "rows": unpack_rows(colour, width, height, 4),
            "mask": unpack_rows(maskdata, width, height, 1),
            "mask_len": len(maskdata), "colour_len": len(colour),
        })
    return {"header": (reserved, kind, count), "entries": entries, "images": images,
            "length": len(data)}


# --- PNG -------------------------------------------------------------------------------------

def write_png(path, rgb_rows):
    """Writes 8-bit RGB rows (lists of (r, g, b)) as a PNG."""
    height = len(rgb_rows)
    width = len(rgb_rows[0])
    raw = bytearray()
    for row in rgb_rows:
        raw.append(0)
        for (r, g, b) in row:
            raw.extend((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + \
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def read_png(path):
    """Reads an 8-bit grey, RGB or RGBA PNG (no interlace) as rows of (r, g, b, a)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is not a PNG" % path)
    pos = 8
    idat = bytearray()
    width = height = depth = ctype = None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace:
                raise ValueError("unsupported PNG layout in %s" % path)
        elif kind == b"IDAT":
            idat.extend(body)
        elif kind == b"IEND":
            break
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    prev = bytearray(stride)
    rows = []
    i = 0
    for _ in range(height):
        ftype = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        prev = line
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if channels == 1:
                row.append((px[0], px[0], px[0], 255))
            elif channels == 2:
                row.append((px[0], px[0], px[0], px[1]))
            elif channels == 3:
                row.append((px[0], px[1], px[2], 255))
            else:
                row.append(tuple(px))
        rows.append(row)
    return rows
