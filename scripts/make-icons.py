#!/usr/bin/env python3
"""Draws Lumora's icons and start-up pictures.

Writes share/lumora/icons/*.svg, share/lumora/pics/* (SVG and PNG) and the
program icon of the desktop's icon theme, share/desktop/icons/hicolor/*.
Every icon is drawn on a 24x24 grid with 2-unit strokes, so it stays
readable from 16 to 32 pixels. The PNG pictures are rasterised here with
a small software renderer, so the script needs nothing but Python 3.

Run from anywhere: python3 scripts/make-icons.py
"""

import math
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ICON_DIR = os.path.join(ROOT, "share", "lumora", "icons")
# Sizes of the program icon in the desktop's icon theme, beside its SVG.
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
PICS_DIR = os.path.join(ROOT, "share", "lumora", "pics")

INK = "#2b3645"      # outlines
BLUE = "#2f6db3"     # works and main accents
PAPER = "#f7f4ec"    # pages
GREEN = "#2e8b4e"    # add
RED = "#c23a2b"      # remove, stop, delete
AMBER = "#d9961a"    # folders, bookmarks
GREY = "#8a94a3"     # secondary strokes

S = 'stroke-linecap="round" stroke-linejoin="round"'


def stroke(color=INK, width=2):
    return f'fill="none" stroke="{color}" stroke-width="{width}" {S}'


def filled(fill, color=INK, width=2):
    return f'fill="{fill}" stroke="{color}" stroke-width="{width}" {S}'


def p(d, style):
    return f'<path d="{d}" {style}/>'


def line(x1, y1, x2, y2, color=INK, width=2):
    return p(f"M{x1} {y1}L{x2} {y2}", stroke(color, width))


def rect(x, y, w, h, style, r=1.5):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" {style}/>'


def circle(cx, cy, r, style):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {style}/>'


# ---- building blocks ------------------------------------------------------

def closed_book(cover=BLUE, x=4, w=15):
    """A closed book seen from the front, spine on the left."""
    return (rect(x, 2.5, w, 19, filled(cover), 1.5) +
            line(x + 3, 3, x + 3, 21, PAPER, 1.5) +
            line(x + 3.5, 18, x + w - 2, 18, PAPER, 1.5))


def bible_body():
    return closed_book() + line(12.5, 6, 12.5, 14, PAPER, 2) + line(9.5, 8.5, 15.5, 8.5, PAPER, 2)


def open_book(color=BLUE):
    return (p("M12 6.5C9.5 4.5 6 4 2.5 4.5V19C6 18.5 9.5 19 12 21C14.5 19 18 18.5 21.5 19V4.5"
              "C18 4 14.5 4.5 12 6.5Z", filled(PAPER, color)) +
            line(12, 6.5, 12, 21, color, 2))


def commentary_body():
    return (open_book() + line(5, 9, 9.5, 9.8, GREY, 1.5) + line(5, 12.5, 9.5, 13.3, GREY, 1.5) +
            line(14.5, 9.8, 19, 9, GREY, 1.5) + line(14.5, 13.3, 19, 12.5, GREY, 1.5))


def lexicon_body():
    # book with a letter A on the cover
    return (closed_book() + p("M9.5 14.5L12.5 6L15.5 14.5M10.6 11.5H14.4", stroke(PAPER, 1.8)))


def page(x=5, y=2.5, w=14, h=19, fold=4.5, fill=PAPER, color=INK):
    return (p(f"M{x} {y}H{x + w - fold}L{x + w} {y + fold}V{y + h}H{x}Z", filled(fill, color)) +
            p(f"M{x + w - fold} {y}V{y + fold}H{x + w}", stroke(color, 1.5)))


def badge(kind):
    """Small round badge in the lower right corner: plus, minus."""
    color = GREEN if kind == "plus" else RED
    out = circle(18, 18, 5, f'fill="{color}" stroke="#ffffff" stroke-width="1.5"')
    out += line(15.5, 18, 20.5, 18, "#ffffff", 2)
    if kind == "plus":
        out += line(18, 15.5, 18, 20.5, "#ffffff", 2)
    return out


def folder_shape(fill=AMBER):
    return p("M2.5 6.5V18.5C2.5 19.3 3.2 20 4 20H20C20.8 20 21.5 19.3 21.5 18.5V8.5"
             "C21.5 7.7 20.8 7 20 7H11L9 4.5H4C3.2 4.5 2.5 5.2 2.5 6V6.5Z", filled(fill))


def folder_open_shape():
    return (p("M2.5 18.5V6C2.5 5.2 3.2 4.5 4 4.5H9L11 7H18.5C19.3 7 20 7.7 20 8.5V10",
              filled("#f1c56a")) +
            p("M2.5 19.5L5.5 10.5H22L19 19.5Z", filled(AMBER)))


def magnifier(cx=10, cy=10, r=6, color=INK):
    d = r / math.sqrt(2)
    return (circle(cx, cy, r, filled("#dbe8f6", color)) +
            line(cx + d + 0.8, cy + d + 0.8, 21, 21, color, 3))


def arrow(direction, color=BLUE):
    if direction == "left":
        return p("M20 12H5M11 5.5L4.5 12L11 18.5", stroke(color, 2.5))
    return p("M4 12H19M13 5.5L19.5 12L13 18.5", stroke(color, 2.5))


def gear(cx=12, cy=12, r_out=9.5, r_in=7, teeth=8, hole=3, color=INK, fill=GREY):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / n
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append(f"{cx + r * math.cos(a):.2f} {cy + r * math.sin(a):.2f}")
    d = "M" + "L".join(pts) + "Z"
    return p(d, filled(fill, color, 1.5)) + circle(cx, cy, hole, filled("#ffffff", color, 1.5))


def window(x, y, w, h, fill="#ffffff", bar=BLUE):
    return (rect(x, y, w, h, filled(fill), 1.2) +
            p(f"M{x + 1} {y + 3}H{x + w - 1}", stroke(bar, 2)))


def text_lines(widths, align):
    out = ""
    for i, w in enumerate(widths):
        y = 5 + i * 4.7
        if align == "left":
            x1 = 3
        elif align == "right":
            x1 = 21 - w
        else:
            x1 = 12 - w / 2
        out += line(x1, y, x1 + w, y)
    return out


def auto_mark():
    """Small lightning mark for the automatic arrangement modes."""
    return (circle(18.5, 18.5, 5, f'fill="{AMBER}" stroke="#ffffff" stroke-width="1.5"') +
            p("M19.5 15.2L17 19H20L17.5 22", stroke("#ffffff", 1.5)))


# ---- the icons --------------------------------------------------------------

ICONS = {}


def icon(*names):
    def deco(fn):
        for n in names:
            ICONS[n] = fn
        return fn
    return deco


@icon("default")
def _default():
    return page() + line(8, 11, 16, 11, GREY, 1.5) + line(8, 14.5, 16, 14.5, GREY, 1.5) + \
        line(8, 18, 13, 18, GREY, 1.5)


@icon("lumora")
def _lumora():
    rays = ""
    for a in (-60, -30, 0, 30, 60):
        r = math.radians(a - 90)
        rays += line(12 + 5.2 * math.cos(r), 9 + 5.2 * math.sin(r),
                     12 + 7.5 * math.cos(r), 9 + 7.5 * math.sin(r), AMBER, 1.6)
    return (circle(12, 9, 3.4, f'fill="{AMBER}" stroke="none"') + rays +
            p("M12 14C9.5 12.5 6 12 2.5 12.5V20.5C6 20 9.5 20.5 12 22C14.5 20.5 18 20 21.5 20.5"
              "V12.5C18 12 14.5 12.5 12 14Z", filled(PAPER, BLUE)) + line(12, 14, 12, 22, BLUE, 2))


@icon("bible")
def _bible():
    return bible_body()


@icon("bible_add")
def _bible_add():
    return bible_body() + badge("plus")


@icon("bible_remove")
def _bible_remove():
    return bible_body() + badge("minus")


@icon("book")
def _book():
    return closed_book("#7a4f9a")


@icon("book_add")
def _book_add():
    return closed_book("#7a4f9a") + badge("plus")


@icon("books")
def _books():
    return (rect(2.5, 4, 5, 17, filled(BLUE), 1) + rect(8.5, 2.5, 5, 18.5, filled("#7a4f9a"), 1) +
            p("M15 5.5L19.3 4.3L22 19.8L17.7 21Z", filled(GREEN)) +
            line(4, 8, 6, 8, PAPER, 1.5) + line(10, 7, 12, 7, PAPER, 1.5))


@icon("commentary")
def _commentary():
    return commentary_body()


@icon("commentary_add")
def _commentary_add():
    return commentary_body() + badge("plus")


@icon("lexicon")
def _lexicon():
    return lexicon_body()


@icon("lexicon_add")
def _lexicon_add():
    return lexicon_body() + badge("plus")


@icon("dictionary")
def _dictionary():
    # book with index tabs on the right edge
    return (closed_book(GREEN, 3.5, 14.5) + rect(18, 5, 3, 3, filled(AMBER, INK, 1.2), 0.8) +
            rect(18, 10, 3, 3, filled(RED, INK, 1.2), 0.8) +
            rect(18, 15, 3, 3, filled(BLUE, INK, 1.2), 0.8))


@icon("questionable")
def _questionable():
    return (circle(12, 12, 9.5, filled("#fbe3a6", AMBER)) +
            p("M9 9.3C9 7.5 10.4 6.5 12 6.5C13.7 6.5 15 7.6 15 9.2C15 11.5 12 11.7 12 14",
              stroke(INK, 2.2)) + circle(12, 17.5, 1.3, f'fill="{INK}"'))


@icon("calendar")
def _calendar():
    out = rect(3, 4.5, 18, 16.5, filled("#ffffff"), 2) + p("M3 9.5H21", stroke(INK, 2))
    out += line(8, 2.5, 8, 6.5) + line(16, 2.5, 16, 6.5)
    for row in range(2):
        for col in range(3):
            out += rect(6 + col * 4.5, 12 + row * 4, 2.5, 2.2, f'fill="{RED if (row, col) == (0, 1) else GREY}"', 0.5)
    return out


@icon("map")
def _map():
    return (p("M2.5 6L8.5 3.5L15.5 6L21.5 3.5V18L15.5 20.5L8.5 18L2.5 20.5Z", filled("#e4efd9", INK)) +
            line(8.5, 3.5, 8.5, 18, INK, 1.5) + line(15.5, 6, 15.5, 20.5, INK, 1.5) +
            p("M4.5 14C7 11 10 15 12 11.5S17 9 19.5 10", stroke(RED, 1.5)))


@icon("sync")
def _sync():
    return (p("M19.5 10A7.8 7.8 0 0 0 5.2 8.2M4.5 14A7.8 7.8 0 0 0 18.8 15.8", stroke(BLUE, 2.2)) +
            p("M4.5 3.8V8.8H9.5", stroke(BLUE, 2.2)) + p("M19.5 20.2V15.2H14.5", stroke(BLUE, 2.2)))


@icon("refresh")
def _refresh():
    return (p("M20 12A8 8 0 1 1 16.5 5.4", stroke(GREEN, 2.4)) + p("M12.5 3.2L17 5.2L15.2 9.6", stroke(GREEN, 2.4)))


@icon("displayconfig")
def _displayconfig():
    return (rect(2.5, 3.5, 19, 13, filled("#ffffff"), 1.5) + line(8, 21, 16, 21) + line(12, 16.5, 12, 21) +
            line(5.5, 7.5, 18.5, 7.5, GREY, 1.5) + line(5.5, 12.5, 18.5, 12.5, GREY, 1.5) +
            circle(9, 7.5, 1.8, filled(BLUE, INK, 1.2)) + circle(15, 12.5, 1.8, filled(BLUE, INK, 1.2)))


@icon("fileclose")
def _fileclose():
    return p("M6 6L18 18M18 6L6 18", stroke(INK, 2.8))


@icon("checkbox")
def _checkbox():
    return rect(3.5, 3.5, 17, 17, filled("#ffffff"), 2.5) + p("M7.5 12.5L10.7 15.5L16.8 8.5", stroke(GREEN, 2.6))


@icon("back")
def _back():
    return arrow("left")


@icon("forward")
def _forward():
    return arrow("right")


@icon("find")
def _find():
    return magnifier()


@icon("document_magnifier")
def _document_magnifier():
    return (page(3, 2, 13, 17) + line(6, 8, 11, 8, GREY, 1.5) + line(6, 11, 10, 11, GREY, 1.5) +
            circle(15, 15, 4, filled("#dbe8f6", INK)) + line(17.9, 17.9, 21.5, 21.5, INK, 2.6))


@icon("text_leftalign")
def _left():
    return text_lines([18, 12, 16, 10], "left")


@icon("text_rightalign")
def _right():
    return text_lines([18, 12, 16, 10], "right")


@icon("text_center")
def _center():
    return text_lines([18, 12, 16, 10], "center")


@icon("text_bold")
def _bold():
    return p("M7 4H13C15.5 4 17 5.5 17 7.6C17 9.7 15.5 11 13 11H7ZM7 11H14C16.5 11 18 12.6 18 14.8"
             "C18 17 16.5 20 14 20H7Z", stroke(INK, 3))


@icon("text_italic")
def _italic():
    return p("M10 4H18M6 20H14M14.5 4L9.5 20", stroke(INK, 2.4))


@icon("text_under")
def _under():
    return p("M7 3.5V11A5 5 0 0 0 17 11V3.5", stroke(INK, 2.4)) + line(5, 20.5, 19, 20.5, BLUE, 2.4)


@icon("edit_delete")
def _edit_delete():
    return (circle(12, 12, 9.5, filled(RED, RED)) + p("M8.3 8.3L15.7 15.7M15.7 8.3L8.3 15.7", stroke("#ffffff", 2.6)))


@icon("trash")
def _trash():
    return (p("M5.5 7L7 21H17L18.5 7", filled("#e3e7ec")) + line(3.5, 7, 20.5, 7) +
            p("M9 7V4H15V7", stroke()) + line(10, 10.5, 10.5, 18, GREY, 1.5) +
            line(14, 10.5, 13.5, 18, GREY, 1.5))


@icon("import")
def _import():
    return (p("M3.5 14V20H20.5V14", stroke()) + p("M12 2.5V14.5M7.5 10L12 14.5L16.5 10", stroke(BLUE, 2.4)))


@icon("export")
def _export():
    return (p("M3.5 14V20H20.5V14", stroke()) + p("M12 15V3M7.5 7.5L12 3L16.5 7.5", stroke(GREEN, 2.4)))


@icon("file_save")
def _file_save():
    return (p("M3.5 3.5H17L20.5 7V20.5H3.5Z", filled(BLUE)) + rect(7, 3.5, 9, 5.5, filled("#ffffff", INK, 1.5), 0.5) +
            rect(6.5, 13, 11, 7.5, filled("#ffffff", INK, 1.5), 0.5) + line(13.5, 5, 13.5, 7.5, INK, 1.5))


@icon("edit_copy")
def _edit_copy():
    return (rect(3, 3, 11, 14, filled("#e3e7ec"), 1.2) + rect(9.5, 7.5, 11.5, 14, filled("#ffffff"), 1.2) +
            line(12.5, 12, 18, 12, GREY, 1.5) + line(12.5, 15, 18, 15, GREY, 1.5) + line(12.5, 18, 16, 18, GREY, 1.5))


@icon("info")
def _info():
    return (circle(12, 12, 9.5, filled(BLUE, BLUE)) + line(12, 11, 12, 17.5, "#ffffff", 2.6) +
            circle(12, 7, 1.5, 'fill="#ffffff"'))


@icon("bookmark")
def _bookmark():
    return p("M6.5 2.5H17.5V21.5L12 16.5L6.5 21.5Z", filled(AMBER))


@icon("folder")
def _folder():
    return folder_shape()


@icon("folder_open", "folder-open")
def _folder_open():
    return folder_open_shape()


@icon("folder_new")
def _folder_new():
    return folder_shape() + badge("plus")


@icon("view-tree")
def _view_tree():
    return (p("M6 6V18H11M6 12H11", stroke(GREY, 2)) + rect(2.5, 2.5, 7, 5, filled(BLUE), 1) +
            rect(11, 9.5, 10, 5, filled("#ffffff"), 1) + rect(11, 15.5, 10, 5, filled("#ffffff"), 1))


@icon("print")
def _print():
    return (rect(6.5, 2.5, 11, 6, filled("#ffffff"), 0.8) + rect(2.5, 8.5, 19, 9, filled("#c9d1db"), 2) +
            rect(6.5, 14, 11, 7.5, filled("#ffffff"), 0.8) + line(9, 17, 15, 17, GREY, 1.5) +
            circle(18, 11.5, 1, f'fill="{GREEN}"'))


@icon("contents2")
def _contents2():
    return (closed_book(GREEN) +
            p("M10 8.8C10 7.3 11.2 6.3 12.6 6.3C14.1 6.3 15.2 7.3 15.2 8.7C15.2 10.6 12.6 10.8 12.6 12.6",
              stroke(PAPER, 2)) + circle(12.6, 15.2, 1.1, f'fill="{PAPER}"'))


@icon("swordconfig")
def _swordconfig():
    return (gear(15.5, 15.5, 6.5, 4.8, 7, 2) +
            p("M3 3L12 12", stroke(INK, 3)) + line(3.5, 3.5, 11.5, 11.5, "#dfe6ee", 1.2) +
            p("M9 14.5L14.5 9", stroke(AMBER, 2.6)))


@icon("configure")
def _configure():
    return gear()


@icon("cascade")
def _cascade():
    return window(2.5, 2.5, 12, 9) + window(6, 6.5, 12, 9) + window(9.5, 10.5, 12, 10)


@icon("cascade_auto")
def _cascade_auto():
    return window(2.5, 2.5, 12, 9) + window(6, 6.5, 12, 9) + auto_mark()


@icon("tile")
def _tile():
    return window(2.5, 2.5, 8.5, 8.5) + window(13, 2.5, 8.5, 8.5) + window(2.5, 13, 8.5, 8.5) + window(13, 13, 8.5, 8.5)


@icon("tile_auto")
def _tile_auto():
    return window(2.5, 2.5, 8.5, 8.5) + window(13, 2.5, 8.5, 8.5) + window(2.5, 13, 8.5, 8.5) + auto_mark()


@icon("tile_vert")
def _tile_vert():
    return window(2.5, 3, 8.5, 18) + window(13, 3, 8.5, 18)


@icon("tile_horiz")
def _tile_horiz():
    return window(3, 2.5, 18, 8.5) + window(3, 13, 18, 8.5)


@icon("tabbed")
def _tabbed():
    return (p("M2.5 9V5.5C2.5 4.7 3 4 4 4H9L10.5 6.5V9", filled("#ffffff")) +
            p("M10.5 6.5H15.5L16.5 9", stroke(GREY, 1.5)) + rect(2.5, 9, 19, 11.5, filled("#ffffff"), 1.2) +
            line(5.5, 13, 18.5, 13, GREY, 1.5) + line(5.5, 16.5, 15, 16.5, GREY, 1.5))


@icon("view_profile")
def _view_profile():
    return (window(2.5, 3, 13, 10) + circle(17, 14, 3, filled(BLUE)) +
            p("M11.5 21.5C11.5 18.8 14 17.2 17 17.2C20 17.2 22.5 18.8 22.5 21.5", filled(BLUE)))


@icon("window_fullscreen")
def _window_fullscreen():
    return p("M3 9V3H9M15 3H21V9M21 15V21H15M9 21H3V15M3 3L9.5 9.5M21 3L14.5 9.5M21 21L14.5 14.5"
             "M3 21L9.5 14.5", stroke(INK, 2.2))


@icon("stop")
def _stop():
    pts = []
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        pts.append(f"{12 + 9.8 * math.cos(a):.2f} {12 + 9.8 * math.sin(a):.2f}")
    return p("M" + "L".join(pts) + "Z", filled(RED, "#8f2418", 1.5)) + line(7.5, 12, 16.5, 12, "#ffffff", 3)


@icon("fonts")
def _fonts():
    return (p("M2.5 20L8.5 4L14.5 20M4.7 14.3H12.3", stroke(INK, 2.3)) +
            circle(18.2, 16.6, 3.2, stroke(BLUE, 2)) + line(21.4, 13.2, 21.4, 20, BLUE, 2))


@icon("key_bindings")
def _key_bindings():
    out = rect(1.5, 6, 21, 12.5, filled("#ffffff"), 2)
    for row in range(2):
        for col in range(5):
            out += rect(3.8 + col * 3.5, 8.3 + row * 3.3, 2.2, 2, f'fill="{GREY}"', 0.4)
    return out + line(7, 15.8, 17, 15.8, INK, 1.6)


@icon("flag")
def _flag():
    return (line(5, 2.5, 5, 21.5, INK, 2.2) +
            p("M5 3.5C9 1.8 11.5 5.5 15.5 4C17 3.5 18.5 3 20 3V13C16 14.5 13.5 11 9.5 12.5C8 13 6.5 13.5 5 14Z",
              filled(BLUE)))


@icon("startconfig")
def _startconfig():
    return (window(2.5, 3, 19, 15) + p("M10 8.5V15L15 11.75Z", filled(GREEN, GREEN, 1.5)) +
            line(7, 21, 17, 21))


@icon("pencil")
def _pencil():
    return (p("M4 20L5 15.5L16 4.5C16.8 3.7 18 3.7 18.8 4.5L19.5 5.2C20.3 6 20.3 7.2 19.5 8L8.5 19Z",
              filled(AMBER)) + line(14, 6.5, 17.5, 10, INK, 1.5) + p("M4 20L5 15.5L8.5 19Z", filled(INK, INK, 1)))


@icon("plus")
def _plus():
    return p("M12 4V20M4 12H20", stroke(GREEN, 3))


@icon("exit")
def _exit():
    return (p("M13.5 3.5H5.5V20.5H13.5", stroke()) + p("M10 12H21M17 8L21 12L17 16", stroke(RED, 2.4)))


@icon("pointing_arrow")
def _pointing_arrow():
    return p("M3 9.5H13V5L21 12L13 19V14.5H3Z", filled(AMBER))


@icon("layer-visible-on")
def _layer_visible():
    return (p("M1.8 12C4.2 7.6 7.8 5.5 12 5.5S19.8 7.6 22.2 12C19.8 16.4 16.2 18.5 12 18.5S4.2 16.4 1.8 12Z",
              filled("#ffffff")) + circle(12, 12, 3.6, filled(BLUE)) + circle(12, 12, 1.2, f'fill="{INK}"'))


@icon("edit_clear_locationbar")
def _edit_clear():
    return (p("M8 5H20.5C21.1 5 21.5 5.4 21.5 6V18C21.5 18.6 21.1 19 20.5 19H8L2 12Z", filled("#ffffff")) +
            p("M11 9L17 15M17 9L11 15", stroke(RED, 2.4)))


def icon_svg(name):
    body = ICONS[name]()
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            f'<title>{name}</title>\n{body}\n</svg>\n')


# ---- pictures: a tiny rasteriser for the start-up logo ----------------------

class Canvas:
    """RGB canvas with anti-aliased shapes given by inside-tests; a
    background of four values (alpha last) makes it an RGBA canvas."""

    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.alpha = len(bg) == 4
        self.px = [list(bg) for _ in range(w * h)]

    def shape(self, inside, color, box, alpha=1.0, samples=3):
        x0, y0, x1, y1 = [int(v) for v in box]
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.w, x1 + 1), min(self.h, y1 + 1)
        offs = [(i + 0.5) / samples for i in range(samples)]
        total = samples * samples
        for y in range(y0, y1):
            for x in range(x0, x1):
                hit = 0
                for oy in offs:
                    for ox in offs:
                        if inside(x + ox, y + oy):
                            hit += 1
                if hit:
                    a = alpha * hit / total
                    c = self.px[y * self.w + x]
                    if self.alpha:
                        # "over" with straight (not premultiplied) colour
                        below = c[3] / 255 * (1 - a)
                        out = a + below
                        for k in range(3):
                            c[k] = (c[k] * below + color[k] * a) / out
                        c[3] = out * 255
                    else:
                        for k in range(3):
                            c[k] = c[k] * (1 - a) + color[k] * a

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(int(round(max(0, min(255, v)))) for v in self.px[y * self.w + x])

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

        kind = 6 if self.alpha else 2
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, kind, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / L))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.hypot(qx, qy)


def polyline_inside(points, width):
    segs = list(zip(points, points[1:]))

    def inside(x, y):
        return any(seg_dist(x, y, a[0], a[1], b[0], b[1]) <= width / 2 for a, b in segs)
    return inside


def polygon_inside(points):
    def inside(x, y):
        c = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c
    return inside


def bbox(points, pad=0):
    xs = [q[0] for q in points]
    ys = [q[1] for q in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def arc(cx, cy, rx, ry, a0, a1, n=12):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# Letters of the word "Lumora" as stroke paths on a 0..1 x 0..1 cell
# (x to the right, y down; the x-height line sits at 0.42).
def letter_strokes(ch):
    if ch == "L":
        return [[(0.15, 0.0), (0.15, 1.0), (0.8, 1.0)]]
    if ch == "u":
        return [[(0.12, 0.42), (0.12, 0.72)] + arc(0.42, 0.72, 0.3, 0.28, 180, 0, 10)[1:] + [(0.72, 0.42)],
                [(0.72, 0.42), (0.72, 1.0)]]
    if ch == "m":
        return [[(0.08, 1.0), (0.08, 0.42)],
                [(0.08, 0.6)] + arc(0.29, 0.6, 0.21, 0.18, 180, 360, 8) + [(0.5, 1.0)],
                [(0.5, 0.6)] + arc(0.71, 0.6, 0.21, 0.18, 180, 360, 8) + [(0.92, 1.0)]]
    if ch == "o":
        return [arc(0.45, 0.71, 0.32, 0.29, 0, 360, 24)]
    if ch == "r":
        return [[(0.15, 1.0), (0.15, 0.42)], [(0.15, 0.66)] + arc(0.45, 0.66, 0.3, 0.24, 180, 290, 8)]
    if ch == "a":
        return [arc(0.4, 0.76, 0.28, 0.24, 0, 360, 20), [(0.68, 0.52), (0.68, 1.0)],
                arc(0.4, 0.6, 0.28, 0.18, 200, 340, 8)]
    return []


def draw_word(cv, word, x, y, size, width, color, advance):
    for ch in word:
        for st in letter_strokes(ch):
            pts = [(x + u * size * 0.62, y + v * size) for u, v in st]
            cv.shape(polyline_inside(pts, width), color, bbox(pts, width))
        x += advance.get(ch, 0.62) * size


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def startup_logo(christmas=False):
    w, h = 480, 240
    cv = Canvas(w, h, hex_rgb("#16324f"))
    # soft glow behind the sun
    for r, a in ((70, 0.10), (52, 0.16), (38, 0.25)):
        cv.shape(lambda x, y, r=r: (x - 120) ** 2 + (y - 102) ** 2 <= r * r, hex_rgb(AMBER),
                 (120 - r, 102 - r, 120 + r, 102 + r), a)
    cv.shape(lambda x, y: (x - 120) ** 2 + (y - 102) ** 2 <= 24 * 24, hex_rgb("#f3b53b"), (96, 78, 144, 126))
    for deg in range(-75, 90, 25):
        r = math.radians(deg - 90)
        a = (120 + 32 * math.cos(r), 102 + 32 * math.sin(r))
        b = (120 + 46 * math.cos(r), 102 + 46 * math.sin(r))
        cv.shape(polyline_inside([a, b], 6), hex_rgb("#f3b53b"), bbox([a, b], 4))
    # open book in front of the sun
    left = [(120, 132)] + arc(82, 132, 38, 10, 0, -180, 10)[1:] + [(44, 190)] + \
        arc(82, 190, 38, 8, 180, 360, 10)[1:]
    right = [(120, 132)] + arc(158, 132, 38, 10, 180, 360, 10)[1:] + [(196, 190)] + \
        arc(158, 190, 38, 8, 0, -180, 10)[1:]
    for pts in (left, right):
        cv.shape(polygon_inside(pts), hex_rgb(PAPER), bbox(pts, 1))
    cv.shape(polyline_inside([(120, 131), (120, 196)], 4), hex_rgb(BLUE), (116, 130, 124, 198))
    for i in range(4):
        y = 148 + i * 10
        for x0, x1 in ((58, 108), (132, 182)):
            pts = [(x0, y), (x1, y)]
            cv.shape(polyline_inside(pts, 2.4), hex_rgb(GREY), bbox(pts, 2))
    if christmas:
        # a star above the book and a few snow dots
        star = []
        for i in range(10):
            a = math.radians(-90 + 36 * i)
            rr = 14 if i % 2 == 0 else 6
            star.append((420 + rr * math.cos(a), 46 + rr * math.sin(a)))
        cv.shape(polygon_inside(star), hex_rgb("#ffe08a"), bbox(star, 1))
        for (sx, sy) in ((250, 30), (300, 60), (350, 24), (450, 110), (280, 200), (460, 200), (30, 40)):
            cv.shape(lambda x, y, sx=sx, sy=sy: (x - sx) ** 2 + (y - sy) ** 2 <= 9, (255, 255, 255),
                     (sx - 4, sy - 4, sx + 4, sy + 4), 0.8)
    adv = {"L": 0.6, "u": 0.55, "m": 0.68, "o": 0.55, "r": 0.42, "a": 0.55}
    draw_word(cv, "Lumora", 230, 92, 64, 8, hex_rgb("#ffffff"), adv)
    pts = [(232, 184), (440, 184)]
    cv.shape(polyline_inside(pts, 3), hex_rgb(AMBER), bbox(pts, 2))
    return cv.png()


def cubic(p0, p1, p2, p3, n=10):
    return [tuple((1 - t) ** 3 * a + 3 * (1 - t) ** 2 * t * b + 3 * (1 - t) * t * t * c + t ** 3 * d
                  for a, b, c, d in zip(p0, p1, p2, p3))
            for t in (i / n for i in range(1, n + 1))]


def program_icon(size):
    """The program icon of the desktop (the "lumora" icon) as a PNG."""
    k = size / 24
    cv = Canvas(size, size, (255, 255, 255, 0))
    samples = 4 if size <= 32 else 3

    def sc(pts):
        return [(x * k, y * k) for x, y in pts]

    def stroke_line(pts, width, color):
        pts = sc(pts)
        cv.shape(polyline_inside(pts, width * k), hex_rgb(color), bbox(pts, width * k), samples=samples)

    cv.shape(lambda x, y: (x / k - 12) ** 2 + (y / k - 9) ** 2 <= 3.4 ** 2, hex_rgb(AMBER),
             (8 * k, 5 * k, 16 * k, 13 * k), samples=samples)
    for a in (-60, -30, 0, 30, 60):
        r = math.radians(a - 90)
        stroke_line([(12 + 5.2 * math.cos(r), 9 + 5.2 * math.sin(r)),
                     (12 + 7.5 * math.cos(r), 9 + 7.5 * math.sin(r))], 1.6, AMBER)
    # the open book, the same outline as the SVG's path
    book = [(12, 14)]
    book += cubic(book[-1], (9.5, 12.5), (6, 12), (2.5, 12.5))
    book.append((2.5, 20.5))
    book += cubic(book[-1], (6, 20), (9.5, 20.5), (12, 22))
    book += cubic(book[-1], (14.5, 20.5), (18, 20), (21.5, 20.5))
    book.append((21.5, 12.5))
    book += cubic(book[-1], (18, 12), (14.5, 12.5), (12, 14))
    cv.shape(polygon_inside(sc(book)), hex_rgb(PAPER), bbox(sc(book), k), samples=samples)
    stroke_line(book, 2, BLUE)
    stroke_line([(12, 14), (12, 22)], 2, BLUE)
    return cv.png()


def logo_svg():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 24 24">\n'
            '<title>Lumora</title>\n' + _lumora() + '\n</svg>\n')


def main():
    os.makedirs(ICON_DIR, exist_ok=True)
    os.makedirs(PICS_DIR, exist_ok=True)
    for name in sorted(ICONS):
        with open(os.path.join(ICON_DIR, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(icon_svg(name))
    with open(os.path.join(PICS_DIR, "lumora-logo.svg"), "w", encoding="utf-8") as f:
        f.write(logo_svg())
    if "--no-png" not in sys.argv:
        with open(os.path.join(PICS_DIR, "startuplogo.png"), "wb") as f:
            f.write(startup_logo(False))
        with open(os.path.join(PICS_DIR, "startuplogo_christmas.png"), "wb") as f:
            f.write(startup_logo(True))
    theme = os.path.join(ROOT, "share", "desktop", "icons", "hicolor")
    os.makedirs(os.path.join(theme, "scalable", "apps"), exist_ok=True)
    with open(os.path.join(theme, "scalable", "apps", "lumora.svg"), "w", encoding="utf-8") as f:
        f.write(icon_svg("lumora"))
    if "--no-png" not in sys.argv:
        for size in DESKTOP_ICON_SIZES:
            folder = os.path.join(theme, f"{size}x{size}", "apps")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "lumora.png"), "wb") as f:
                f.write(program_icon(size))
    print(f"{len(ICONS)} icons written to {ICON_DIR}, the program icon to {theme}")


if __name__ == "__main__":
    main()
