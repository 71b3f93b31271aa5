#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes string tables, drops and replacement pairs for the benchmarks.

For each size N and flavour F (ja: Japanese texts in Shift-JIS; ascii: English texts), in OUT:
  base_N_F.str     N rows of user-interface texts: STR, code page 932, CR LF
  drop_N_F.str     a drop for that table: about 60% of its IDs in table order (a third with the
                   same text, the rest changed; one in ten spelled in another letter case) and
                   N/10 new IDs at random places
and once per flavour
  pairs_1000_F.csv 1000 lines ",find,replace" (some fields quoted) whose find texts all occur in
                   the texts of the smallest table
The texts come from sentence patterns and word lists in this file, so the data depend only on the
seed. The tables are nested: the smaller ones are the first rows of the largest one. Like real
tables they hold the texts a reader must get right: double quotes, commas, tabs, blanks at either
end, empty texts, IDs that differ only in letter case, and IDs outside the "IDS" prefix.
"""
import argparse
import os
import random
import sys

MODULES = "APP FILE EDIT VIEW TOOL HELP DLG MSG ERR PROP OPT NET DB PRINT SYNC USER RPT IMP EXP".split()

# Japanese: objects, and actions as nouns that take する (保存する, 保存しました, 保存できません).
JA_OBJECTS = """ファイル フォルダー 設定 プロジェクト 文字列 テーブル 翻訳 辞書 用語集 履歴 ウィンドウ ツールバー
メニュー ショートカット テンプレート 書式 文字コード 改行コード 列 行 項目 選択範囲 クリップボード 印刷設定
プリンター 接続 サーバー アカウント パスワード ユーザー 権限 ライセンス 更新プログラム 拡張機能 ログ
レポート バックアップ 一時ファイル 検索条件 置換候補 ブックマーク 注釈 画像 フォント 言語 地域 日付 時刻
""".split()
JA_ACTIONS = """保存 削除 読み込み 書き出し 取り込み 作成 変更 更新 複製 移動 印刷 検索 置換 選択 解除
登録 接続 切断 同期 確認 適用 復元 圧縮 展開 送信 受信 表示 編集 並べ替え 初期化""".split()
JA_QUALIFIERS = "選択された 現在の 新しい すべての 既存の 最近使った 共有の 既定の 一時的な 未保存の".split()
JA_PROPERTIES = "名前 サイズ 種類 更新日時 場所 形式 状態 件数 説明 作成者".split()
JA_PATTERNS = [
    "{o}を{a}しました。",
    "{o}を{a}できませんでした。",
    "{q}{o}を{a}しますか？",
    "{o}を{a}しています...",
    "{o}の{p}",
    "{o}の{p}を{a}する",
    "%d 件の{o}を{a}しました。",
    "{o} \"%s\" を{a}できません。",
    "{o}を{a}する前に{o2}を{a2}してください。",
    "{q}{o}は{a}されていません。",
    "{o}({a})",
    "{a}する{o}を選んでください。",
    "{o}が見つかりません: %s",
    "{o}を{a}するには、{o2}が必要です。",
]
JA_ENDINGS = ("。", "してください。", "（変更）", "です", "！")

# English: objects with their plurals, and actions as (verb, past participle, -ing form).
EN_OBJECTS = [(word, word + "s") for word in """file folder setting project string table translation
dictionary glossary window toolbar menu shortcut template format column row item selection printer
connection server account password user license update extension log report backup bookmark note
image font language region""".split()] + [("history", "histories"), ("entry", "entries"),
                                          ("category", "categories"), ("directory", "directories")]
EN_ACTIONS = [("save", "saved", "saving"), ("delete", "deleted", "deleting"), ("load", "loaded", "loading"),
              ("export", "exported", "exporting"), ("import", "imported", "importing"),
              ("create", "created", "creating"), ("change", "changed", "changing"),
              ("update", "updated", "updating"), ("copy", "copied", "copying"), ("move", "moved", "moving"),
              ("print", "printed", "printing"), ("find", "found", "finding"),
              ("replace", "replaced", "replacing"), ("select", "selected", "selecting"),
              ("register", "registered", "registering"), ("connect", "connected", "connecting"),
              ("sync", "synced", "syncing"), ("apply", "applied", "applying"),
              ("restore", "restored", "restoring"), ("compress", "compressed", "compressing"),
              ("send", "sent", "sending"), ("receive", "received", "receiving"), ("show", "shown", "showing"),
              ("edit", "edited", "editing"), ("sort", "sorted", "sorting"), ("reset", "reset", "resetting")]
EN_QUALIFIERS = "selected current new all existing recent shared default temporary unsaved".split()
EN_PROPERTIES = "name size type modified location format state count description author".split()
EN_PATTERNS = [
    "The {o} was {a_past}.",
    "Could not {a} the {o}.",
    "Do you want to {a} the {q} {os}?",
    "{A_ing} {os}...",
    "{O} {p}",
    "{A} {o} {p}",
    "%d {os} {a_past}.",
    "Cannot {a} the {o} \"%s\".",
    "{A} the {o2} before you {a} the {o}.",
    "The {q} {o} is not {a_past}.",
    "&{A} {O}",
    "Choose the {o} to {a}.",
    "{O} not found: %s",
    "To {a} the {o}, a {o2} is needed.",
]
EN_ENDINGS = (" Please try again.", ".", " (changed)", " now", "!")


def japaneseText(rng):
    """A text and the phrases in it that a replacement pair may look for."""
    o, o2 = rng.choice(JA_OBJECTS), rng.choice(JA_OBJECTS)
    a, a2 = rng.choice(JA_ACTIONS), rng.choice(JA_ACTIONS)
    q = rng.choice(JA_QUALIFIERS)
    text = rng.choice(JA_PATTERNS).format(o=o, o2=o2, a=a, a2=a2, q=q, p=rng.choice(JA_PROPERTIES))
    return text, [phrase for phrase in (o + "を" + a, q + o, o, a + "する") if phrase in text]


def englishText(rng):
    o, os_ = rng.choice(EN_OBJECTS)
    o2 = rng.choice(EN_OBJECTS)[0]
    a, past, ing = rng.choice(EN_ACTIONS)
    a2 = rng.choice(EN_ACTIONS)[0]
    q = rng.choice(EN_QUALIFIERS)
    text = rng.choice(EN_PATTERNS).format(o=o, os=os_, o2=o2, O=o.capitalize(), a=a, A=a.capitalize(),
                                          a2=a2, a_past=past, A_ing=ing.capitalize(), q=q,
                                          p=rng.choice(EN_PROPERTIES))
    return text, [phrase for phrase in (a + " the " + o, q + " " + o, q + " " + os_, o, past) if phrase in text]


FLAVOURS = {"ja": (japaneseText, "", JA_ENDINGS), "ascii": (englishText, " ", EN_ENDINGS)}


def withOddities(rng, text, flavour):
    """Now and then, the characters that a reader and a writer have to get right."""
    r = rng.random()
    if r < 0.005:
        return "  " + text
    if r < 0.010:
        return text + " "
    if r < 0.015:
        return text.replace(" ", "\t", 1) if " " in text else text + "\tx"
    if r < 0.030:
        cut = rng.randrange(len(text) + 1)
        return text[:cut] + '"' + text[cut:cut + 6] + '"' + text[cut + 6:]
    if r < 0.035:
        return text + (", etc." if flavour == "ascii" else "、等")
    if r < 0.037:
        return ""
    return text


def idStem(text):
    """An ID's middle part from the text's first ASCII words, as real tables name their strings."""
    words = [word for word in "".join(c if c.isascii() and c.isalpha() else " " for c in text).split()
             if len(word) >= 3][:2]
    return "_".join(word.upper() for word in words) or "TEXT"


def makeRows(rng, flavour, count):
    """Rows (ID, text) of the largest table, and the phrases seen in each row's text."""
    makeText, joiner, _ = FLAVOURS[flavour]
    rows, phrases = [], []
    earlierIds = []
    for i in range(count):
        text, found = makeText(rng)
        if rng.random() < 0.15:  # some longer texts: two sentences
            more, moreFound = makeText(rng)
            text, found = text + joiner + more, found + moreFound
        text = withOddities(rng, text, flavour)
        stem = idStem(text) if flavour == "ascii" else rng.choice(MODULES) + "_TEXT"
        r = rng.random()
        if r < 0.001 and earlierIds:  # an earlier row's ID in other letter case
            rowId = "IDS" + earlierIds.pop(rng.randrange(len(earlierIds)))[3:].lower()
        elif r < 0.011:  # outside the "IDS" prefix: only replacement pairs change these
            rowId = "%s_%s_%d" % (rng.choice(("MSG", "IDP", "IDC")), stem, i)
        else:
            rowId = "IDS_%s_%s_%d" % (MODULES[i % len(MODULES)], stem, i)
            if i % 97 == 0:
                earlierIds.append(rowId)
        rows.append((rowId, text))
        phrases.append([phrase for phrase in found if phrase in text])
    return rows, phrases


def otherCase(rng, rowId):
    return "IDS" + "".join(c.lower() if rng.random() < 0.5 else c for c in rowId[3:])


def makeDrop(rng, rows, flavour):
    """The drop's entries for a table: changed and unchanged rows in table order, new ones between."""
    makeText, _, endings = FLAVOURS[flavour]
    seen, candidates = set(), []
    for i, (rowId, _) in enumerate(rows):
        if rowId.startswith("IDS") and rowId.lower() not in seen:
            candidates.append(i)
        seen.add(rowId.lower())
    picked = sorted(rng.sample(candidates, min(len(candidates), round(0.6 * len(rows)))))
    placed = []
    for position, i in enumerate(picked):
        rowId, text = rows[i]
        r = rng.random()
        if r < 1 / 3:
            newText = text
        elif r < 0.75:
            newText = makeText(rng)[0]
        else:
            newText = text + rng.choice(endings)
        if r >= 1 / 3 and newText == text:
            newText = text + endings[0]
        if rng.random() < 0.10:
            rowId = otherCase(rng, rowId)
        placed.append((position, rowId, newText))
    for j in range(round(0.1 * len(rows))):
        text = withOddities(rng, makeText(rng)[0], flavour)
        placed.append((rng.uniform(0, len(picked)), "IDS_%s_NEW_%d" % (MODULES[j % len(MODULES)], j), text))
    placed.sort(key=lambda entry: entry[0])
    return [(rowId, text) for _, rowId, text in placed]


def makePairs(rng, phrases, count):
    """count (find, replace) pairs whose find texts occur in the given rows' texts."""
    found = {}
    for rowPhrases in phrases:
        for phrase in rowPhrases:
            found.setdefault(phrase.lower(), phrase)
    # A find never holds "=", a double quote or a comma (the pair line's own syntax), and stays
    # clear of the STR keyword "Value".
    finds = sorted(phrase for phrase in found.values()
                   if not any(c in phrase for c in '=",\t') and phrase.lower() not in "value")
    if len(finds) < count:
        sys.exit("make_tables: the smallest table holds only %d distinct phrases; make it larger" % len(finds))
    finds = rng.sample(finds, count)
    return [(find, rng.choice(finds)) for find in finds]


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def writeStr(path, entries):
    lines = ["TXT", "NumStrings %d" % len(entries)]
    for rowId, text in entries:
        lines += ["StringInfo", "\tID     " + quoted(rowId), "\tValue  " + quoted(text)]
    with open(path, "wb") as file:
        file.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def writePairs(path, rng, pairs):
    lines = [(',"%s","%s"' if rng.random() < 0.1 else ",%s,%s") % pair for pair in pairs]
    with open(path, "wb") as file:
        file.write(("\r\n".join(lines) + "\r\n").encode("cp932"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default="/tmp/qdata", help="folder to write into (default /tmp/qdata)")
    parser.add_argument("--sizes", default="10000,100000,1000000", help="table sizes in rows, comma-separated")
    parser.add_argument("--flavours", default="ja,ascii", help="ja, ascii or both (default)")
    parser.add_argument("--pairs", type=int, default=1000, help="replacement pairs per flavour")
    parser.add_argument("--seed", type=int, default=2026)
    args = parser.parse_args()
    sizes = sorted(int(size) for size in args.sizes.split(","))
    os.makedirs(args.out, exist_ok=True)
    for flavour in args.flavours.split(","):
        if flavour not in FLAVOURS:
            parser.error("unknown flavour: " + flavour)
        rows, phrases = makeRows(random.Random("%d/%s/rows" % (args.seed, flavour)), flavour, sizes[-1])
        pairs = makePairs(random.Random("%d/%s/pairs" % (args.seed, flavour)), phrases[:sizes[0]], args.pairs)
        writePairs(os.path.join(args.out, "pairs_%d_%s.csv" % (args.pairs, flavour)),
                   random.Random("%d/%s/quotes" % (args.seed, flavour)), pairs)
        for size in sizes:
            writeStr(os.path.join(args.out, "base_%d_%s.str" % (size, flavour)), rows[:size])
            drop = makeDrop(random.Random("%d/%s/drop/%d" % (args.seed, flavour, size)), rows[:size], flavour)
            writeStr(os.path.join(args.out, "drop_%d_%s.str" % (size, flavour)), drop)
            print("%-5s %8d rows, drop of %d entries" % (flavour, size, len(drop)), file=sys.stderr)


if __name__ == "__main__":
    main()
