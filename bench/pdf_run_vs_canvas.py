#!/usr/bin/python3
"""Times `kemreport run bench/ListReport.dfm --to pdf` against a ReportLab canvas script
that writes the same pages: the list of ReportBench.cpp (a title, 56 rows of four
columns, "Page n of N" at the foot of every A4 page) over the same SQLite table, both
with Liberation Sans embedded. Each is a program of its own, timed from start to end
(best of the rounds, by the clock and by processor time).

Usage: bench/pdf_run_vs_canvas.py KEMREPORT [records] [rounds]
       (default 100 000 records, 3 rounds)

Needs Debian's python3-reportlab (apt-get install python3-reportlab), which nothing
else in the build needs; without it the script says so and exits with 2.
"""

import os
import resource
import sqlite3
import subprocess
import sys
import tempfile
import time

FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ListReport.dfm")

# The layout of ReportBench.cpp in pixels at 96 per inch.
DPI = 96
MARGIN = DPI // 2
SHEET_HEIGHT = 1123
PAGE_HEAD = 40
ROW = 17
PAGE_FOOT = 24
ROWS_PER_PAGE = (SHEET_HEIGHT - 2 * MARGIN - PAGE_HEAD - PAGE_FOOT) // ROW
POINTS = 10
COLUMNS = (0, 90, 360, 550)


def fill(path, records):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), "
               "City VARCHAR(30), Amount NUMERIC(12,2))")
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
               "INSERT INTO bench_rows SELECT i, 'Customer name ' || (i % 997), "
               "(i % 313) || ' Main Street', (i % 100000) / 100.0 FROM n", (records,))
    db.commit()
    db.close()


def canvas_main(database, pdf):
    """The ReportLab program: reads the rows and draws them page by page."""
    from reportlab.lib.pagesizes import A4
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.pdfgen import canvas

    pdfmetrics.registerFont(TTFont("LiberationSans", FONT))
    db = sqlite3.connect(database)
    records = db.execute("SELECT COUNT(*) FROM bench_rows").fetchone()[0]
    pages = (records + ROWS_PER_PAGE - 1) // ROWS_PER_PAGE
    sheet = A4[1]
    scale = 72.0 / DPI

    # Labels put their text on the bottom of their box less a 2-pixel margin.
    def text(c, x, bottom, s):
        c.drawString((MARGIN + x + 2) * scale, sheet - (MARGIN + bottom - 2) * scale, s)

    c = canvas.Canvas(pdf, pagesize=A4)
    c.setFont("LiberationSans", POINTS)
    page = 0
    row = ROWS_PER_PAGE
    foot = SHEET_HEIGHT - 2 * MARGIN
    for values in db.execute("SELECT Id, Name, City, Amount FROM bench_rows ORDER BY Id"):
        if row == ROWS_PER_PAGE:
            if page > 0:
                text(c, 0, foot, "Page %d of %d" % (page, pages))
                c.showPage()
                c.setFont("LiberationSans", POINTS)
            page += 1
            row = 0
            text(c, 0, PAGE_HEAD, "Customer list")
        bottom = PAGE_HEAD + (row + 1) * ROW
        for x, value in zip(COLUMNS, values):
            text(c, x, bottom, "%g" % value if isinstance(value, float) else str(value))
        row += 1
    text(c, 0, foot, "Page %d of %d" % (page, pages))
    c.save()


def timed(command):
    """Wall and processor seconds of a program run to its end."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--canvas":
        canvas_main(sys.argv[2], sys.argv[3])
        return 0
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        import reportlab  # noqa: F401
    except ImportError:
        print("pdf_run_vs_canvas.py needs python3-reportlab (apt-get install python3-reportlab)",
              file=sys.stderr)
        return 2
    kemreport = os.path.abspath(sys.argv[1])
    records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as temp:
        database = os.path.join(temp, "bench.db")
        fill(database, records)
        run = [kemreport, "run", FORM, "--to", "pdf", "--output", os.path.join(temp, "run.pdf"),
               "--database", database]
        script = [sys.executable, os.path.abspath(__file__), "--canvas", database,
                  os.path.join(temp, "canvas.pdf")]
        best = {"kemreport run": [1e9, 1e9], "ReportLab canvas": [1e9, 1e9]}
        for _ in range(rounds):
            for name, command in (("kemreport run", run), ("ReportLab canvas", script)):
                wall, cpu = timed(command)
                best[name][0] = min(best[name][0], wall)
                best[name][1] = min(best[name][1], cpu)
        pages = (records + ROWS_PER_PAGE - 1) // ROWS_PER_PAGE
        print("%d records, %d pages, best of %d" % (records, pages, rounds))
        print("%-18s %8s %8s %9s %9s" % ("program", "wall s", "cpu s", "x canvas", "cpu x"))
        canvas = best["ReportLab canvas"]
        for name, (wall, cpu) in best.items():
            print("%-18s %8.2f %8.2f %8.2fx %8.2fx" % (name, wall, cpu, canvas[0] / wall, canvas[1] / cpu))
    return 0


if __name__ == "__main__":
    sys.exit(main())
