#!/usr/bin/env python3
"""tools/ksr/texts.py: the R data base reader on a data base written here the way R writes
one, and what is kept of an e-mail."""
import gzip
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "ksr"))
import texts  # noqa: E402


def i32(v):
    return struct.pack(">i", v)


def chars(text):
    if text is None:
        return i32(9) + i32(-1)   # NA
    data = text.encode("utf-8")
    return i32(9 | (8 << 12)) + i32(len(data)) + data   # flagged UTF-8, as R writes it


def strings(values):
    return i32(16) + i32(len(values)) + b"".join(chars(v) for v in values)


def names_attribute(names, symbol_written):
    # A pairlist of one tagged value; the symbol "names" as R writes it the first time, then
    # as a reference to it.
    tag = i32(255 | (1 << 8)) if symbol_written else i32(1) + chars("names")
    return i32(2 | (1 << 10)) + tag + strings(names) + i32(254)


def named_list(items, symbol_written):
    body = b"".join(v for _, v in items)
    return (i32(19 | (1 << 9)) + i32(len(items)) + body +
            names_attribute([k for k, _ in items], symbol_written))


def serialized(item):
    return b"X\n" + i32(2) + i32(0x040201) + i32(0x020300) + item


class LazyLoad(unittest.TestCase):
    def test_reads_each_novel_of_the_data_base(self):
        novels = {"emma": ["EMMA", "", "Emma Woodhouse, handsome, clever, and rich,", None],
                  "persuasion": ["Sir Walter Elliot, of Kellynch Hall"]}
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.join(root, "usr/lib/R/site-library/janeaustenr/data")
            os.makedirs(folder)
            db, offsets = b"", []
            for name, lines in novels.items():
                blob = serialized(strings(lines))
                entry = i32(len(blob)) + zlib.compress(blob)
                offsets.append((name, len(db), len(entry)))
                db += entry
            variables = [(n, i32(13) + i32(2) + i32(o) + i32(l)) for n, o, l in offsets]
            index = named_list([("variables", named_list(variables, False)),
                                ("references", i32(19) + i32(0)),
                                ("compressed", i32(10) + i32(1) + i32(1))], True)
            with open(os.path.join(folder, "Rdata.rdb"), "wb") as f:
                f.write(db)
            with open(os.path.join(folder, "Rdata.rdx"), "wb") as f:
                f.write(gzip.compress(serialized(index)))
            out = os.path.join(root, "out")
            os.makedirs(out)
            made = texts.austen(root, out)
            self.assertEqual([os.path.join(out, "austen-emma.txt"), os.path.join(out, "austen-persuasion.txt")], made)
            with open(made[0], encoding="utf-8") as f:
                self.assertEqual("EMMA\n\nEmma Woodhouse, handsome, clever, and rich,\n\n", f.read())

    def test_refuses_what_it_cannot_read(self):
        with self.assertRaises(ValueError):
            texts.RReader(b"A\n" + i32(2) * 3).read()
        with self.assertRaises(ValueError):   # a closure: no data a text base holds
            texts.RReader(serialized(i32(3))).read()


class MailBody(unittest.TestCase):
    CASES = [
        ("headers, quotes, web addresses and the signature go",
         "From: a@b\nSubject: hi\n\nOn Monday, Ann wrote:\n> quoted\nI agree with you.\n"
         "See http://example.org/x\nSo do I.\n-- \nBob\n",
         "I agree with you.\nSo do I."),
        ("a list footer ends the body",
         "Subject: x\n\nThe build works now.\n_______________________________________________\n"
         "Some-list mailing list\n",
         "The build works now."),
        ("a plain text part is kept",
         "Content-Type: text/plain; charset=us-ascii\n\nPlain words.\n", "Plain words."),
        ("HTML is left out", "Content-Type: text/html\n\n<p>Hello</p>\n", ""),
        ("several parts are left out", "Content-Type: multipart/alternative; boundary=x\n\n--x\n", ""),
        ("encoded bodies are left out",
         "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\nSGVsbG8=\n", ""),
        ("CR LF lines", "Subject: x\r\n\r\nFirst line.\r\nSecond line.\r\n", "First line.\nSecond line."),
    ]

    def test_keeps_what_the_writer_typed(self):
        for name, message, body in self.CASES:
            with self.subTest(name):
                self.assertEqual(body, texts.mail_body(message))


class Mixed(unittest.TestCase):
    def test_takes_pieces_of_each_source_in_turn(self):
        with tempfile.TemporaryDirectory() as out:
            a = " ".join("a%d" % i for i in range(10))
            b = " ".join("b%d" % i for i in range(3))
            with open(texts.mixed([a, b], 8, 2, out), encoding="latin-1") as f:
                self.assertEqual(["a0 a1", "b0 b1", "a2 a3", "b2"], f.read().split("\n")[:4])


if __name__ == "__main__":
    unittest.main()
