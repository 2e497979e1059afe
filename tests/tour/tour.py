#!/usr/bin/python3
"""The tour: the plug-in used as a person uses it, on a real X display.

Starts its own Xvfb, lets lirva-host create a fresh demo database in a
temporary folder and drives the income statement window from outside with
xdotool (keys and mouse, nothing else): the period, a company code, the
company lookup, the cost-object box, the preview with its pages and zoom, and
a wrong company code that meets the error dialog; on the medium demo, the
preview counting its statements and Esc stopping them. Then every window of the
library is opened once through lirva-windows, and the window and its calendar
once more in Spanish; the rows behind a figure, the search bar, the chart
and the comparison with the previous year in Spanish and English too. Every
step saves a screenshot under the output folder
(01-window.png, 02-...) and checks something a person would see: a window
with its title appears or goes, the screen changes, a program ends well and
prints no warnings.

Usage: tour.py --bin BUILD/bin [--out DIR]
Exit status 0: every step passed; 1: a step failed (its screenshot is saved as
FAILED-<step>.png); 77: Xvfb, xdotool or ImageMagick is missing.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# How long any one condition may take before its step fails.
WAIT = 30.0
POLL = 0.1

# The demo data holds the year 2024 (three months at the small scale).
PERIOD = ("01/01/2024", "31/12/2024")
# From the data's last month into the next year (a year earlier: 01/03/2023
# to 31/01/2024, the data's first month in).
COMPARISON_PERIOD = ("01/03/2024", "31/01/2025")

# Lines on stderr that belong to the programs themselves; anything else (a
# toolkit warning above all) fails the step that ran the program.
OWN_LINES = re.compile(r"^(lirva-host|lirva-windows): ")


class StepFailed(Exception):
    pass


def run(*args, check=True, **kw):
    return subprocess.run(args, check=check, capture_output=True, text=True, **kw)


def check_pdf_outline(pdf, cost_objects):
    """The PDF passes qpdf --check and opens with bookmarks to the report's
    parts (each cost object under the expense list when broken down)."""
    check = run("qpdf", "--check", pdf, check=False)
    if check.returncode != 0:
        raise StepFailed("qpdf --check fails on " + pdf + ":\n" + check.stdout + check.stderr)
    outline = json.loads(run("qpdf", "--json", "--json-key=outlines", pdf).stdout)["outlines"]
    titles = [item["title"] for item in outline]
    wanted = ["Demonstrativo do Resultado do Exercício", "DEMONSTRATIVO POR FAMILIA E GRUPO",
              "DEMONSTRATIVO DE DESPESAS", "Resultado em cascata"]
    if titles != wanted:
        raise StepFailed("the PDF's outline is %r, not %r" % (titles, wanted))
    if cost_objects and not outline[2]["kids"]:
        raise StepFailed("the PDF's outline has no cost object under the expense list")


def wait_for(what, condition, timeout=WAIT):
    """Polls condition until it gives a true value, which it returns."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise StepFailed("timed out waiting for " + what)
        time.sleep(POLL)


class Program:
    """A program of ours started on the display; stdout and stderr are kept."""

    def __init__(self, tour, name, args, env=None):
        self.name = name
        self.out = open(os.path.join(tour.tmp, name + ".out"), "w+")
        self.err = open(os.path.join(tour.tmp, name + ".err"), "w+")
        self.proc = subprocess.Popen(args, stdout=self.out, stderr=self.err,
                                     env=env or tour.env, cwd=tour.tmp)
        tour.programs.append(self)

    def stdout(self):
        self.out.flush()
        with open(self.out.name) as f:
            return f.read()

    def stderr(self):
        self.err.flush()
        with open(self.err.name) as f:
            return f.read()

    def finished(self, timeout=WAIT):
        """Waits for the end; the exit status must be 0 and stderr quiet."""
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(self.name + " did not end")
        if code != 0:
            raise StepFailed("%s ended with %d: %s" % (self.name, code, self.stderr()))
        noise = [line for line in self.stderr().splitlines()
                 if line and not OWN_LINES.match(line)]
        if noise:
            raise StepFailed(self.name + " printed warnings:\n" + "\n".join(noise))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Tour:
    def __init__(self, bindir, outdir):
        self.bin = bindir
        self.out = outdir
        self.tmp = tempfile.mkdtemp(prefix="lirva-tour-")
        self.programs = []
        self.number = 0
        self.xvfb = None
        self.env = None
        self.db = None
        self.controls = {}
        self.started = time.monotonic()

    # --- the display -------------------------------------------------------

    def start_display(self):
        # Xvfb picks a free display number itself and writes it to the pipe.
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-br", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise StepFailed("Xvfb did not start")
            number += chunk
        os.close(read)
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                     "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        env["DISPLAY"] = ":" + number.decode().strip()
        # Nothing of the user's own settings or data folders takes part.
        env["XDG_DATA_HOME"] = os.path.join(self.tmp, "data")
        env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
        env["HOME"] = self.tmp
        env["LANG"] = "C.UTF-8"
        # A steady text caret: a blinking one keeps the screen from settling.
        env["LIRVA_CURSOR_FLASH_TIME"] = "0"
        env.pop("LIRVA_PASSWORD", None)
        env.pop("LIRVA_DEMO_PASSWORD", None)
        self.env = env
        self.db = os.path.join(self.tmp, "demo-db")

    def x(self, *args, check=True):
        return run(*args, env=self.env, check=check)

    def windows(self, title=None, pid=None):
        """Visible top-level windows by exact title or by process."""
        args = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        if title is not None:
            args += ["--name", "^" + re.escape(title) + "$"]
        else:
            args += ["--name", ""]
        result = self.x(*args, check=False)
        return [w for w in result.stdout.split() if w]

    def window(self, title, program=None):
        """Waits for a visible window with this title (of this program)."""
        pid = program.proc.pid if program else None

        def found():
            if program and program.proc.poll() is not None:
                raise StepFailed('%s ended (%d) before showing "%s": %s' % (
                    program.name, program.proc.returncode, title, program.stderr()))
            return (self.windows(title, pid) or [None])[-1]
        try:
            return wait_for('the window "%s"' % title, found)
        except StepFailed as failure:
            shown = [self.x("xdotool", "getwindowname", w, check=False).stdout.strip()
                     for w in self.windows(pid=pid)]
            raise StepFailed("%s; on the screen: %s" % (failure, shown or "nothing"))

    def only(self, program, wid, what):
        """Checks that the program shows this one window and nothing else
        (no message, no dialog left behind)."""
        shown = self.windows(pid=program.proc.pid)
        if shown != [wid]:
            names = [self.x("xdotool", "getwindowname", w, check=False).stdout.strip()
                     for w in shown]
            raise StepFailed("after %s the screen shows %s" % (what, names))

    def gone(self, wid):
        wait_for("window %s to close" % wid,
                 lambda: self.x("xdotool", "getwindowname", wid, check=False).returncode != 0
                 or wid not in self.windows())

    def focus(self, wid):
        # No window manager: the input focus is set directly.
        self.x("xdotool", "windowfocus", "--sync", wid)

    def keys(self, wid, *keys):
        self.focus(wid)
        self.x("xdotool", "key", "--delay", "40", *keys)

    def type(self, wid, text):
        self.focus(wid)
        self.x("xdotool", "type", "--delay", "40", text)

    def click(self, wid, control, dx=None, dy=None, controls=None):
        """A left click in a control of the window (its middle by default);
        controls: the positions learnt for that window, the income statement
        window's by default."""
        cx, cy, cw, ch = (controls or self.controls)[control]
        x = cx + (cw // 2 if dx is None else (dx if dx >= 0 else cw + dx))
        y = cy + (ch // 2 if dy is None else dy)
        self.x("xdotool", "mousemove", "--window", wid, "--sync", str(x), str(y))
        self.x("xdotool", "click", "1")

    def pointer_aside(self):
        """The mouse to the screen's corner, where no window lights up under it."""
        self.x("xdotool", "mousemove", "0", "0")

    def screen(self):
        """A fingerprint of the whole screen."""
        done = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True)
        if done.returncode != 0:
            raise RuntimeError("xwd ended with %d: %s" % (
                done.returncode, done.stderr.decode(errors="replace").strip()))
        return hashlib.sha1(done.stdout).hexdigest()

    def settled(self, different_from=None):
        """Waits until the screen stops changing (and differs from a given
        fingerprint); returns the fingerprint."""
        last = [self.screen()]

        def still():
            time.sleep(0.25)
            now = self.screen()
            steady = now == last[0] and now != different_from
            last[0] = now
            return now if steady else None
        return wait_for("the screen to settle" +
                        (" on a change" if different_from else ""), still)

    def shot(self, name):
        """Saves the screen, cropped to the windows on it, as NN-name.png."""
        self.number += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.number, name))
        self.x("import", "-window", "root", "-trim", "+repage", path)
        if not os.path.getsize(path):
            raise StepFailed("no screenshot " + path)
        print("  %5.1f s  %s" % (time.monotonic() - self.started, os.path.basename(path)),
              flush=True)
        return path

    # --- the programs ------------------------------------------------------

    def create_database(self):
        """A fresh demo database, made as the demo script makes it: the
        administrator ADMIN and the demo user DEMO (password "demo")."""
        env = dict(self.env)
        env["LIRVA_PASSWORD"] = "admin"
        result = run(os.path.join(self.bin, "lirva-sql"), "--db", self.db, "--create",
                     "--user", "ADMIN", "--demo", "small", env=env, check=False)
        if result.returncode != 0 or not os.path.isfile(os.path.join(self.db, "main.db")):
            raise StepFailed("lirva-sql did not create the demo database: " + result.stderr)

    def host(self, *args):
        self.pointer_aside()
        return Program(self, "lirva-host-%d" % len(self.programs),
                       [os.path.join(self.bin, "lirva-host"), "--db", self.db,
                        "--user", "DEMO", *args], env=self.demo_env())

    def gallery(self, *args):
        self.pointer_aside()
        return Program(self, "lirva-windows-%d" % len(self.programs),
                       [os.path.join(self.bin, "lirva-windows"), "--db", self.db, *args],
                       env=self.demo_env())

    def demo_env(self):
        env = dict(self.env)
        env["LIRVA_PASSWORD"] = "demo"
        return env

    def learn_controls(self, name, title, into=None, close=True, language=None):
        """Where the named controls of a window sit, read from the gallery
        (the same code lays out the window the host shows), into the given
        table (the income statement window's by default), which is returned.
        A grid's first rows are there too, as "GRID:ROW" (their first column).
        close=False: the probe is stopped instead of closed with Esc (where
        closing is a step checked elsewhere). language: the window in that
        language (--language N), whose texts may place its controls apart."""
        controls = self.controls if into is None else into
        probe = self.gallery("--show", name, "--controls",
                             *(("--language", language) if language else ()))
        wid = None
        try:
            wid = self.window(title, probe)
            for line in probe.stdout().splitlines():
                parts = line.split()
                if parts[0] == "control":
                    controls[parts[1]] = tuple(int(v) for v in parts[2:6])
                elif parts[0] == "cell":
                    controls[parts[1] + ":" + parts[2]] = tuple(int(v) for v in parts[3:7])
            if not controls:
                raise StepFailed("lirva-windows named no control of " + name)
            if not close:
                return controls
            self.keys(wid, "Escape")
            self.gone(wid)
            probe.finished()
        finally:
            probe.stop()
        return controls

    def cleanup(self):
        for p in self.programs:
            p.stop()
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.send_signal(signal.SIGTERM)
            try:
                self.xvfb.wait(5)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)


# --- the steps ---------------------------------------------------------------

TITLE = "Demonstrativo do Resultado do Exercício"
TITLE_ES = "Estado de Resultados del Ejercicio"
LOOKUP = "Pesquisa "
PREVIEW = "Visualização"
ERROR = "Mensagem"
EXPORT = "Exportar"
INCONSISTENCIES = "Inconsistências Contábeis"


def income_statement(t):
    """The window driven from start to end as a user drives it."""
    print("income statement window, Portuguese", flush=True)
    t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    export_controls = t.learn_controls("F_RelatorioExportar", EXPORT, {})
    host = t.host()
    main = t.window(TITLE, host)
    t.settled()
    t.shot("window")

    # The period, typed into the two date boxes; Tab goes on to the next.
    t.click(main, "Edt_DataInicial", dx=20)
    t.type(main, PERIOD[0])
    t.keys(main, "Tab")
    t.type(main, PERIOD[1])
    t.keys(main, "Tab")
    # A company code, typed into the memo where Tab has put the cursor.
    t.type(main, "1")
    t.settled()
    t.only(host, main, "typing the period (a refused date shows a message)")
    t.shot("period-and-company")

    # The company lookup: a word and Enter; one company found is picked.
    t.click(main, "b_filial")
    lookup = t.window(LOOKUP, host)
    t.settled()
    t.shot("company-lookup")
    t.type(lookup, "Paran")
    t.settled()
    t.shot("company-lookup-search")
    t.keys(lookup, "Return")
    t.gone(lookup)
    before = t.settled()
    t.only(host, main, "picking the company")
    t.shot("company-picked")

    # The cost-object box, ticked with the mouse.
    t.click(main, "ChkBxQuebrarObjetoCusto", dx=8)
    t.settled(different_from=before)
    t.shot("cost-objects")

    # Preview: the report of the period opens (not the no-data message).
    t.click(main, "B_Visualiza")
    preview = t.window(PREVIEW, host)
    if t.windows(ERROR, host.proc.pid):
        raise StepFailed("the run showed the error dialog instead of the preview")
    page1 = t.settled()
    t.shot("preview")

    # Ctrl+E: the export dialog. "PDF" chosen by keyboard in the format list
    # (which has the focus), the path typed, Salvar: a PDF file is written.
    t.keys(preview, "ctrl+e")
    export = t.window(EXPORT, host)
    t.settled()
    t.shot("export-dialog")
    pdf = os.path.join(t.tmp, "export", "demonstrativo.pdf")
    os.makedirs(os.path.dirname(pdf), exist_ok=True)
    t.keys(export, "End", "Tab")
    t.type(export, pdf)
    t.settled()
    t.shot("export-pdf-path")
    t.click(export, "B_Localiza", controls=export_controls)

    def written():
        if t.windows(ERROR, host.proc.pid):
            raise StepFailed("Salvar showed the error dialog instead of writing " + pdf)
        if not os.path.isfile(pdf) or os.path.getsize(pdf) < 100:
            return False
        with open(pdf, "rb") as f:
            data = f.read()
        return data.startswith(b"%PDF-") and b"%%EOF" in data[-64:]
    wait_for("the exported PDF " + pdf, written)
    check_pdf_outline(pdf, cost_objects=True)
    # The export says it is done; OK (Enter) closes the message.
    done = wait_for("the message after the export", lambda: [
        w for w in t.windows(pid=host.proc.pid) if w not in (main, preview, export)])[-1]
    t.settled()
    t.shot("export-done")
    t.keys(done, "Return")
    t.gone(done)
    t.settled()
    t.click(export, "B_Sair", controls=export_controls)
    t.gone(export)
    page1 = t.settled()

    # Pages by keyboard in the page box: Page Down scrolls, then moves on;
    # Ctrl+End the last page, Ctrl+Home back to the first.
    t.keys(preview, "ctrl+g", "Next", "Next", "Next")
    t.settled(different_from=page1)
    t.shot("preview-page-down")
    t.keys(preview, "ctrl+g", "ctrl+End")
    last = t.settled(different_from=page1)
    t.shot("preview-last-page")
    t.keys(preview, "ctrl+g", "ctrl+Home")
    first_page = t.settled(different_from=last)
    t.shot("preview-first-page")

    # A figure opens into its rows: Tab past the page box and the zoom list
    # into the pages, Tab to the first figure ("Receitas de Vendas"), Enter.
    # Esc comes back to the preview on the same page.
    detail = open_first_figure(t, host, preview, "Detalhe: ")
    t.settled()
    t.shot("drill-down-rows")
    # The last row holds the total, equal to the printed figure.
    t.keys(detail, "ctrl+End", "Home")
    t.settled()
    t.shot("drill-down-total")
    t.keys(detail, "Escape")
    t.gone(detail)
    t.settled()
    t.shot("drill-down-back")

    # Zoom: Ctrl+Z to the zoom list, its list opened and "Página Inteira".
    first = t.screen()
    t.keys(preview, "ctrl+z", "alt+Down")
    t.settled(different_from=first)
    t.shot("preview-zoom-list")
    t.keys(preview, "Home", "Down", "Return")
    whole = t.settled(different_from=first)
    t.shot("preview-whole-page")

    # The last page, whole: the statement as a waterfall chart.
    t.keys(preview, "ctrl+g", "ctrl+End")
    t.settled(different_from=whole)
    t.shot("preview-chart")

    # Esc closes the preview; the window is there again.
    t.keys(preview, "Escape")
    t.gone(preview)
    t.settled()
    t.only(host, main, "closing the preview")
    t.shot("preview-closed")

    # A wrong company code: the run stops at the error dialog.
    t.click(main, "MemoEmpresa")
    t.keys(main, "ctrl+End", "Return")
    t.type(main, "abc")
    t.click(main, "B_Visualiza")
    error = t.window(ERROR, host)
    t.settled()
    t.shot("error-dialog")
    t.keys(error, "Escape")
    t.gone(error)
    t.settled()
    t.only(host, main, "the error dialog (no preview for a wrong code)")

    # Sair closes the window and the host ends well.
    t.click(main, "B_Sair")
    t.gone(main)
    host.finished()


def type_period(t, main, period=PERIOD, company=None, click=True):
    """The period typed into the income statement window's two date boxes,
    Tab going on to the next and on to the company memo, then the company
    code if one is given. With click=False the first date box must already
    have the focus (the keyboard step never touches the mouse)."""
    if click:
        t.click(main, "Edt_DataInicial", dx=20)
    t.type(main, period[0])
    t.keys(main, "Tab")
    t.type(main, period[1])
    t.keys(main, "Tab")
    if company is not None:
        t.type(main, company)


def open_first_figure(t, host, preview, detail):
    """A figure opened into its rows by keyboard: Tab past the page box and
    the zoom list into the pages, Tab to the first figure ("Receitas de
    Vendas"), Enter. detail: the start of the rows window's title in the
    user's language (the figure's name is the printed report's own)."""
    t.keys(preview, "ctrl+g", "Tab", "Tab", "Tab", "Return")
    return t.window(detail + "Receitas de Vendas", host)


def tick_comparison(t, main):
    """The comparison box reached by Tab and ticked with Space, the period
    typed first: from the data's last month into the next year, a year
    earlier the data's first month is in, so both columns carry figures."""
    type_period(t, main, COMPARISON_PERIOD, "1", click=False)
    # Memo, company button, cost-object box, comparison box.
    t.keys(main, "Tab", "Tab", "Tab")
    before = t.settled()
    t.keys(main, "space")
    t.settled(different_from=before)


def comparison(t):
    """This year against last: the comparison box reached by Tab and ticked
    with Space; the preview ends with the comparison page."""
    print("comparison with the previous year", flush=True)
    if "ChkBxCompararAnoAnterior" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    host = t.host()
    main = t.window(TITLE, host)
    t.settled()
    # From the data's last month into the next year: a year earlier the
    # data's first month is in, so both columns carry figures.
    tick_comparison(t, main)
    t.shot("comparison-ticked")
    t.click(main, "B_Visualiza")
    preview = t.window(PREVIEW, host)
    if t.windows(ERROR, host.proc.pid):
        raise StepFailed("the run showed the error dialog instead of the preview")
    first = t.settled()
    # The last page is the comparison page.
    t.keys(preview, "ctrl+g", "ctrl+End")
    t.settled(different_from=first)
    t.shot("comparison-page")
    t.keys(preview, "Escape")
    t.gone(preview)
    t.settled()
    t.click(main, "B_Sair")
    t.gone(main)
    host.finished()


def preview_cancel(t):
    """The preview opens at once on a larger database (the medium demo, the
    comparison ticked: eight statements), its status line counting the
    statements and its "Cancelar" button shown; Esc stops them, the window
    stays and says the run was cancelled; Esc again closes it."""
    print("preview: progress and cancel", flush=True)
    small = t.db
    t.db = os.path.join(t.tmp, "medium")
    try:
        env = dict(t.env)
        env["LIRVA_PASSWORD"] = "admin"
        result = run(os.path.join(t.bin, "lirva-sql"), "--db", t.db, "--create",
                     "--user", "ADMIN", "--demo", "medium", env=env, check=False)
        if result.returncode != 0:
            raise StepFailed("lirva-sql did not create the medium demo: " + result.stderr)
        if "ChkBxCompararAnoAnterior" not in t.controls:
            t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
        host = t.host()
        main = t.window(TITLE, host)
        t.settled()
        type_period(t, main, PERIOD, "1")
        # Memo, company button, cost-object box, comparison box.
        t.keys(main, "Tab", "Tab", "Tab")
        before = t.settled()
        t.keys(main, "space")
        t.settled(different_from=before)
        t.click(main, "B_Visualiza")
        preview = t.window(PREVIEW, host)
        t.shot("preview-running-queries")
        t.keys(preview, "Escape")
        t.settled()
        if preview not in t.windows(PREVIEW, host.proc.pid):
            raise StepFailed("Esc closed the preview: its statements had ended before it")
        if t.windows(ERROR, host.proc.pid):
            raise StepFailed("the cancel showed the error dialog")
        t.shot("preview-cancelled")
        t.keys(preview, "Escape")
        t.gone(preview)
        t.settled()
        t.only(host, main, "closing the cancelled preview")
        t.click(main, "B_Sair")
        t.gone(main)
        host.finished()
    finally:
        t.db = small


def every_window(t):
    """Each window of the library once, through lirva-windows."""
    print("every window of the library", flush=True)
    listing = run(os.path.join(t.bin, "lirva-windows"), "--list", env=t.env).stdout
    names = [line.split("\t") for line in listing.splitlines() if line]
    if not names:
        raise StepFailed("lirva-windows lists no window")
    for name, title, _ in names:
        program = t.gallery("--show", name)
        wid = t.window(title, program)
        t.settled()
        t.shot("window-" + name)
        # Esc closes every one of them.
        t.keys(wid, "Escape")
        t.gone(wid)
        t.settled()
        left = t.windows(pid=program.proc.pid)
        if left:
            names = [t.x("xdotool", "getwindowname", w, check=False).stdout.strip()
                     for w in left]
            t.shot("window-" + name + "-after-close")
            raise StepFailed("closing %s left %s on the screen" % (name, names))
        program.finished()


def spanish(t):
    """The window and its calendar in Spanish."""
    print("income statement window, Spanish", flush=True)
    if "Edt_DataInicial" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    host = t.host("--language", "2")
    main = t.window(TITLE_ES, host)
    t.settled()
    t.shot("es-window")
    # The calendar drops down from the arrow at the box's right end.
    before = t.screen()
    t.click(main, "Edt_DataInicial", dx=-8)
    t.settled(different_from=before)
    t.shot("es-calendar")
    t.keys(main, "Escape")
    t.settled()
    t.click(main, "B_Sair")
    t.gone(main)
    host.finished()


def posting(t):
    """A posting that fails with inconsistencies: their window, its report."""
    print("failed posting", flush=True)
    # every_window checks how the gallery's window closes.
    controls = t.learn_controls("F_ProcessarContabilizacaoInconsistencia", INCONSISTENCIES, {},
                                close=False)
    host = t.host("--failed-posting")
    window = t.window(INCONSISTENCIES, host)
    t.settled()
    # The error dialog shows the window only when the server holds rows; the
    # gallery's window (staged rows of its own) must show them in its grid.
    if "cxGrid1:0" not in controls:
        raise StepFailed("the inconsistency grid of lirva-windows shows no row")
    t.shot("posting-inconsistencies")
    t.click(window, "B_Visualiza", controls=controls)
    preview = t.window(PREVIEW, host)
    t.settled()
    t.shot("posting-inconsistencies-report")
    t.keys(preview, "Escape")
    t.gone(preview)
    t.settled()
    t.only(host, window, "closing the report")
    # Closing the window clears the rows; no message may follow.
    t.keys(window, "Escape")
    t.gone(window)
    t.settled()
    if t.windows(ERROR, host.proc.pid):
        t.shot("posting-closed-message")
        raise StepFailed("closing the inconsistency window showed a message"
                         " (the rows could not be cleared)")
    host.finished()


def multi_select(t):
    """The multi-select lookup: rows ticked with the mouse and with Space."""
    print("multi-select lookup", flush=True)
    controls = t.learn_controls("F_PesquisaGlobal5Report", LOOKUP, {})
    rows = sorted(k for k in controls if k.startswith("cxGrid1:"))
    if len(rows) < 3:
        raise StepFailed("the multi-select lookup shows fewer than three rows: %s" % rows)
    host = t.host("--lookup", "materials")
    lookup = t.window(LOOKUP, host)
    before = t.settled()
    t.shot("multi-select")
    # Two rows ticked by a click in the tick column, a third by Space on the
    # row the second click made current (after moving down to the next).
    t.click(lookup, "cxGrid1:0", controls=controls)
    t.click(lookup, "cxGrid1:2", controls=controls)
    t.keys(lookup, "Down", "space")
    t.settled(different_from=before)
    t.shot("multi-select-ticked")
    t.click(lookup, "B_OK", controls=controls)
    t.gone(lookup)
    host.finished()
    codes = [line for line in host.stdout().splitlines() if line.strip()]
    if len(codes) != 3 or len(set(codes)) != 3:
        raise StepFailed("OK printed %s, not three different codes" % codes)
    print("  ticked: " + ", ".join(codes), flush=True)


# What the keyboard step reads and presses in each language: the windows'
# titles (Qt's own save dialog's among them) and the access keys.
KEYBOARD = (
    {"language": "1", "code": "pt", "title": TITLE, "lookup": LOOKUP, "error": ERROR,
     "preview": PREVIEW, "export": EXPORT, "save_as": "Salvar como", "done": "Informação",
     "run": "alt+v", "save": "alt+v", "export_exit": "alt+s", "exit": "alt+s",
     "detail": "Detalhe: ", "chart": "cascata"},
    {"language": "2", "code": "es", "title": TITLE_ES, "lookup": "Búsqueda ", "error": "Mensaje",
     "preview": "Vista previa", "export": "Exportar", "save_as": "Guardar como",
     "done": "Información", "run": "alt+v", "save": "alt+g", "export_exit": "alt+s",
     "exit": "alt+s", "detail": "Detalle: ", "chart": "cascada"},
    {"language": "3", "code": "en", "title": "Income Statement", "lookup": "Search ",
     "error": "Message", "preview": "Preview", "export": "Export", "save_as": "Save As",
     "done": "Information", "run": "alt+v", "save": "alt+s", "export_exit": "alt+x",
     "exit": "alt+x", "detail": "Detail: ", "chart": "waterfall"},
)


def keyboard(t):
    """The income statement window by keyboard alone, in the three
    languages: F4, Alt+Down and Tab then Space reach the company lookup; the
    error dialog closes with Enter; Qt's own save dialog speaks the user's
    language; the export dialog saves with its access key (Sal&var, &Guardar,
    &Save: none of them its exit's) and its message box is titled in the
    user's language."""
    for k in KEYBOARD:
        keyboard_in(t, k)


def keyboard_in(t, k):
    code = k["code"]
    print("income statement window by keyboard, %s" % code, flush=True)
    export_controls = t.learn_controls("F_RelatorioExportar", k["export"], {},
                                       language=k["language"])
    if "MemoEmpresa" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    host = t.host("--language", k["language"])
    main = t.window(k["title"], host)
    t.settled()
    type_period(t, main, PERIOD, "1", click=False)
    t.settled()
    t.shot("keys-%s-period-and-company" % code)
    for keys in (["F4"], ["alt+Down"], ["Tab", "space"]):
        t.keys(main, *keys)
        lookup = t.window(k["lookup"], host)
        t.settled()
        t.shot("keys-%s-lookup-" % code + "-".join(keys).replace("+", ""))
        t.keys(lookup, "Escape")
        t.gone(lookup)
        t.settled()
        if keys[0] == "Tab":
            t.keys(main, "shift+Tab")  # back to the memo
    t.only(host, main, "the company lookup by keyboard")

    # A wrong code; the run's access key; the error dialog shows its buttons,
    # Enter closes it.
    t.keys(main, "ctrl+End", "Return")
    t.type(main, "abc")
    t.keys(main, k["run"])
    error = t.window(k["error"], host)
    t.settled()
    t.shot("keys-%s-error-dialog" % code)
    t.keys(error, "Return")
    t.gone(error)
    t.settled()
    t.only(host, main, "Enter in the error dialog")

    # The wrong line away (the run left the focus elsewhere: a click into the
    # memo), the preview, Ctrl+E, a PDF saved with the dialog's access key.
    t.click(main, "MemoEmpresa")
    t.keys(main, "ctrl+a")
    t.type(main, "1")
    t.keys(main, k["run"])
    preview = t.window(k["preview"], host)
    t.settled()
    t.keys(preview, "ctrl+e")
    export = t.window(k["export"], host)
    t.settled()
    pdf = os.path.join(t.tmp, "export", "teclado-%s.pdf" % code)
    os.makedirs(os.path.dirname(pdf), exist_ok=True)
    t.keys(export, "End")
    # Qt's own file dialog speaks the user's language too.
    t.click(export, "b_arquivo", controls=export_controls)
    chooser = t.window(k["save_as"], host)
    t.settled()
    t.shot("keys-%s-file-dialog" % code)
    t.keys(chooser, "Escape")
    t.gone(chooser)
    t.settled()
    t.keys(export, "Tab")
    t.type(export, pdf)
    t.keys(export, k["save"])
    done = t.window(k["done"], host)
    if not os.path.isfile(pdf):
        raise StepFailed("%s in the export dialog wrote no %s" % (k["save"], pdf))
    t.settled()
    t.shot("keys-%s-export-done" % code)
    t.keys(done, "Return")
    t.gone(done)
    t.settled()
    t.keys(export, k["export_exit"])
    t.gone(export)
    t.keys(preview, "Escape")
    t.gone(preview)
    t.settled()
    t.keys(main, k["exit"])
    t.gone(main)
    host.finished()


# --- the accessibility tree ---------------------------------------------------

# What a screen reader reads comes from the AT-SPI bus of a D-Bus session of
# the tour's own (main() starts the tour under dbus-run-session).
ATSPI_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LANGUAGES = {1: "pt", 2: "es", 3: "en"}

# Texts that read the same in Portuguese and in the other language and are
# right there: words the languages share, names and figures.
SAME_TEXT = {
    2: {"OK", "Zoom", "PDF", "Excel", "Empresa", "Formato", "Documento", "Total:", "Imprime",
        "Localizar", "Cancela", "Registros", "Campo", "Operador", "Página", "Página anterior",
        "Última página", "Período", "Período:", "Empresa:", "Iniciado", "Finalizado",
        "Iniciado por", "Finalizado por", "Desmarcar Todos", "Exportar", "Visualiza",
        "Página 1 de 1", "LIRVA", "Mi&núsculas", "Minúsculas"},
    3: {"OK", "Zoom", "PDF", "Excel", "Total:", "LIRVA"},
}
# The same, for texts that carry a figure: the lookups' row count reads
# "36 registros" in Spanish as in Portuguese.
SAME_SHAPE = {2: re.compile(r"\d+ registros?"), 3: None}


def a11y_tools_missing():
    """What the accessibility step needs and the machine lacks."""
    missing = [p for p in ("dbus-run-session",) if not shutil.which(p)]
    if not os.access(ATSPI_LAUNCHER, os.X_OK):
        missing.append(ATSPI_LAUNCHER + " (at-spi2-core)")
    try:
        import gi  # noqa: F401  (pyatspi's own dependency)
        import importlib.util
        if importlib.util.find_spec("pyatspi") is None:
            missing.append("python3-pyatspi")
    except ImportError:
        missing.append("python3-pyatspi")
    return missing


class AccessibilityBus:
    """The AT-SPI bus of the tour's D-Bus session, and the tree on it."""

    def __init__(self, t):
        self.t = t
        self.bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS")
        if not self.bus:
            raise StepFailed("no D-Bus session (the tour runs under dbus-run-session)")
        self.env = dict(t.demo_env())
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.env["NO_AT_BRIDGE"] = "0"
        self.launcher = subprocess.Popen([ATSPI_LAUNCHER, "--launch-immediately"],
                                         env=self.env, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)

        def ready():
            answer = run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.a11y.Bus.GetAddress", check=False,
                         env=self.env)
            return answer.returncode == 0
        wait_for("the accessibility bus", ready)
        import pyatspi
        self.atspi = pyatspi

    def stop(self):
        if self.launcher.poll() is None:
            self.launcher.terminate()
            try:
                self.launcher.wait(5)
            except subprocess.TimeoutExpired:
                self.launcher.kill()

    def application(self, pid):
        """The program's node on the bus, once its window is there."""
        def found():
            desktop = self.atspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                try:
                    if app is not None and app.get_process_id() == pid and app.childCount:
                        return app
                except Exception:
                    continue
            return None
        return wait_for("the program's accessibility tree", found)

    def walk(self, app):
        """Each control under the program's windows: (role, name,
        description, focusable and on the screen, path, on the screen). The rows of grids and lists are data
        and stay out; the grid or list itself is there."""
        nodes = []
        S = self.atspi

        def visit(node, path, depth):
            if node is None or depth > 40:
                return
            try:
                role = node.getRoleName()
                states = node.getState()
                showing = states.contains(S.STATE_SHOWING)
                entry = (role, (node.name or "").strip(), (node.description or "").strip(),
                         states.contains(S.STATE_FOCUSABLE) and showing,
                         path + "/" + role, showing)
            except Exception:
                return
            nodes.append(entry)
            if role in ("table", "tree table", "list", "tree", "menu"):
                return
            for i in range(node.childCount):
                try:
                    child = node.getChildAtIndex(i)
                except Exception:
                    continue
                visit(child, entry[4], depth + 1)
        for i in range(app.childCount):
            visit(app.getChildAtIndex(i), "", 0)
        return nodes


def accessibility(t):
    """Every window of lirva-windows --list in the three languages, read
    through the accessibility tree as a screen reader reads it: every
    control the user can reach (focusable) has a name, and in Spanish and in
    English no text of the window is the Portuguese one."""
    print("accessibility tree of every window, three languages", flush=True)
    listing = run(os.path.join(t.bin, "lirva-windows"), "--list", env=t.env).stdout
    names = [line.split("\t")[0] for line in listing.splitlines() if line]
    bus = AccessibilityBus(t)
    faults = []
    try:
        portuguese = {}
        for language, code in LANGUAGES.items():
            for name in names:
                t.pointer_aside()
                program = Program(t, "lirva-windows-%d" % len(t.programs),
                                  [os.path.join(t.bin, "lirva-windows"), "--db", t.db,
                                   "--show", name, "--language", str(language)], env=bus.env)
                wid = wait_for("a window of " + name, lambda: (
                    t.windows(pid=program.proc.pid) or [None])[-1])
                t.settled()
                nodes = bus.walk(bus.application(program.proc.pid))
                if language != 1:
                    t.shot("a11y-%s-%s" % (code, name))
                unnamed = [n[4] for n in nodes if n[3] and not n[1]]
                if unnamed:
                    faults.append("%s (%s): unnamed focusable controls %s"
                                  % (name, code, ", ".join(sorted(set(unnamed)))))
                # What is on the screen: hidden controls are read by no one.
                # On Linux Qt names a combo box by its current entry, which
                # is a value (a field of the caller's statement), not a text.
                texts = {text: n[4] for n in nodes if n[5]
                         for text in ((n[2],) if n[0] == "combo box" else (n[1], n[2]))
                         if re.search(r"[^\W\d_]", text)}
                if language == 1:
                    portuguese[name] = set(texts)
                else:
                    shape = SAME_SHAPE[language]
                    foreign = sorted(text for text in set(texts) & portuguese.get(name, set())
                                     if text not in SAME_TEXT[language]
                                     and not (shape and shape.fullmatch(text)))
                    if foreign:
                        faults.append("%s (%s): Portuguese texts %s" % (
                            name, code, ", ".join('"%s" (%s)' % (f, texts[f]) for f in foreign)))
                t.keys(wid, "Escape")
                program.finished()
    finally:
        bus.stop()
    if faults:
        raise StepFailed("the accessibility tree:\n  " + "\n  ".join(faults))


def window_behaviour(t):
    """In the three languages: the company names beside the memo and the
    message for a company the user may not see, before anything runs; the
    company lookup's search without case and accents and its "nothing found";
    the preview's wheel across pages, Ctrl+plus zoom and narrow tool bar; the
    window at twice the scale."""
    if "MemoEmpresa" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)

    def new_window(program, known):
        return wait_for("a new window", lambda: ([
            w for w in t.windows(pid=program.proc.pid) if w not in known] or [None])[-1])

    def geometry(wid):
        out = t.x("xdotool", "getwindowgeometry", "--shell", wid).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["WIDTH"]), int(values["HEIGHT"])

    for language, code, title in (("1", "pt", TITLE), ("2", "es", TITLE_ES),
                                  ("3", "en", "Income Statement")):
        print("window behaviour, %s" % code, flush=True)
        host = t.host("--language", language)
        main = t.window(title, host)
        t.settled()
        type_period(t, main)
        # Codes typed one per line: each shows its company, 99 says it has none.
        t.type(main, "1")
        t.keys(main, "Return")
        t.type(main, "99")
        t.settled()
        t.shot(code + "-companies-named")
        t.click(main, "B_Visualiza")
        message = new_window(host, [main])
        if t.windows(PREVIEW, host.proc.pid):
            raise StepFailed("a company the user may not see reached the run")
        t.settled()
        t.shot(code + "-company-refused")
        t.keys(message, "Return")
        t.gone(message)
        t.settled()
        t.only(host, main, "the refused company's message")
        # Typed over (the code's line is selected): the run goes on.
        t.type(main, "1")

        # The company lookup: a word with no row says so; "parana" finds "Paraná".
        t.click(main, "b_filial")
        lookup = new_window(host, [main])
        t.settled()
        t.type(lookup, "xyz")
        t.keys(lookup, "Return")
        message = new_window(host, [main, lookup])
        t.settled()
        t.shot(code + "-lookup-nothing-found")
        t.keys(message, "Return")
        t.gone(message)
        t.keys(lookup, "ctrl+a")
        t.type(lookup, "PARANA")
        t.keys(lookup, "Return")
        t.gone(lookup)
        t.settled()
        t.only(host, main, "picking the company without accents")
        t.shot(code + "-company-found-without-accents")

        # The preview: the wheel rolls on to the second page, Ctrl+plus zooms,
        # a narrow window keeps its tool bar whole.
        t.click(main, "B_Visualiza")
        preview = new_window(host, [main])
        first = t.settled()
        width, height = geometry(preview)
        t.x("xdotool", "mousemove", "--window", preview, "--sync",
            str(width // 2), str(height // 2))
        t.x("xdotool", "click", "--repeat", "60", "--delay", "15", "5")
        t.settled(different_from=first)
        t.shot(code + "-preview-wheel-next-page")
        before = t.screen()
        t.keys(preview, "ctrl+plus")
        t.settled(different_from=before)
        t.shot(code + "-preview-ctrl-plus")
        before = t.screen()
        t.x("xdotool", "windowsize", "--sync", preview, "520", "560")
        t.settled(different_from=before)
        t.shot(code + "-preview-narrow")
        t.pointer_aside()
        t.keys(preview, "Escape")
        t.gone(preview)
        t.settled()
        t.only(host, main, "closing the preview")
        # How the window closes is checked by income_statement (the learnt
        # button places are the Portuguese window's).
        host.stop()

    # Twice the scale: the window, its icons and the names beside the memo.
    print("window behaviour, QT_SCALE_FACTOR=2", flush=True)
    saved = dict(t.env)
    t.env["QT_SCALE_FACTOR"] = "2"
    try:
        host = t.host()
        main = t.window(TITLE, host)
        t.settled()
        t.shot("scale-2-window")
        host.stop()
    finally:
        t.env.clear()
        t.env.update(saved)


def preview_search(t):
    """The preview's search bar by keyboard, in the three languages:
    Ctrl+F, a word typed without its accents, F3 on through the pages,
    Shift+F3 back, Esc closing the bar but not the preview, Esc closing the
    preview."""
    if "Edt_DataInicial" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    for k in KEYBOARD:
        language, code, title = k["language"], k["code"], k["title"]
        print("preview search, %s" % code, flush=True)
        host = t.host("--language", language)
        main = t.window(title, host)
        t.settled()
        type_period(t, main)
        t.type(main, "1")
        t.click(main, "B_Visualiza")
        preview = wait_for("the preview", lambda: ([
            w for w in t.windows(pid=host.proc.pid) if w != main] or [None])[-1])
        page = t.settled()
        t.keys(preview, "ctrl+f")
        t.settled(different_from=page)
        # "devolucoes" finds "Devoluções": every hit on the page is marked.
        t.type(preview, "devolucoes")
        found = t.settled()
        t.shot(code + "-preview-search")
        t.keys(preview, "F3")
        t.settled(different_from=found)
        t.shot(code + "-preview-search-f3")
        # "DESPESAS" is on every page of the printed report (and names the
        # chart's bar in Portuguese): Shift+F3 from the first hit goes round
        # to the last one; F3 comes back round to page 1.
        t.keys(preview, "ctrl+a")
        t.type(preview, "DESPESAS")
        first = t.settled()
        t.shot(code + "-preview-search-word-on-every-page")
        t.keys(preview, "shift+F3")
        last = t.settled(different_from=first)
        t.shot(code + "-preview-search-shift-f3-last-page")
        t.keys(preview, "F3")
        if t.settled(different_from=last) != first:
            raise StepFailed("F3 from the last hit did not come back to the first one")
        t.shot(code + "-preview-search-f3-round-to-page-1")
        # Esc in the bar closes the bar only.
        before = t.screen()
        t.keys(preview, "Escape")
        t.settled(different_from=before)
        if preview not in t.windows(pid=host.proc.pid):
            raise StepFailed("Esc in the search bar closed the preview")
        t.shot(code + "-preview-search-closed")
        t.keys(preview, "Escape")
        t.gone(preview)
        t.settled()
        t.only(host, main, "closing the preview")
        host.stop()


def features_in_languages(t):
    """In Spanish and English, by keyboard: the comparison box ticked, the
    preview, the first figure opened into its rows (the rows window titled in
    the user's language) and Esc back, Ctrl+F finding the chart's title (the
    chart's labels follow the language, the printed report's own texts stay
    Portuguese) and the comparison page at the end."""
    if "Edt_DataInicial" not in t.controls:
        t.learn_controls("F_RDemonstrativoResultadoExercicio", TITLE)
    for k in KEYBOARD[1:]:
        code = k["code"]
        print("report features, %s" % code, flush=True)
        host = t.host("--language", k["language"])
        main = t.window(k["title"], host)
        t.settled()
        tick_comparison(t, main)
        t.shot(code + "-comparison-ticked")
        t.keys(main, k["run"])
        preview = t.window(k["preview"], host)
        if t.windows(k["error"], host.proc.pid):
            raise StepFailed("the run showed the error dialog instead of the preview")
        page1 = t.settled()
        t.shot(code + "-preview")

        detail = open_first_figure(t, host, preview, k["detail"])
        t.settled()
        t.shot(code + "-drill-down-rows")
        t.keys(detail, "Escape")
        t.gone(detail)
        t.settled()
        t.shot(code + "-drill-down-back")

        # The chart's title is found only on its page, in the user's words.
        t.keys(preview, "ctrl+f")
        t.settled(different_from=page1)
        t.type(preview, k["chart"])
        t.settled(different_from=page1)
        t.shot(code + "-chart-found")
        t.keys(preview, "Escape")
        found = t.settled()
        if preview not in t.windows(pid=host.proc.pid):
            raise StepFailed("Esc in the search bar closed the preview")
        # The whole page ("Página Inteira", second in the zoom list): the
        # bars' names under the chart.
        t.keys(preview, "ctrl+z", "Home", "Down")
        chart = t.settled(different_from=found)
        t.shot(code + "-chart-whole-page")
        t.keys(preview, "ctrl+g", "ctrl+End")
        t.settled(different_from=chart)
        t.shot(code + "-comparison-page")
        t.keys(preview, "Escape")
        t.gone(preview)
        t.settled()
        t.only(host, main, "closing the preview")
        t.keys(main, k["exit"])
        t.gone(main)
        host.finished()


STEPS = [income_statement, comparison, preview_cancel, spanish, multi_select, every_window, posting,
         window_behaviour, keyboard, accessibility, preview_search, features_in_languages]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--out", default="out/tour", help="where the screenshots go")
    parser.add_argument("--steps", nargs="+", choices=[s.__name__ for s in STEPS],
                        help="only these parts of the tour (default: all, in order)")
    args = parser.parse_args()
    steps = [s for s in STEPS if not args.steps or s.__name__ in args.steps]

    missing = [p for p in ("Xvfb", "xdotool", "xwd", "import") if not shutil.which(p)]
    if accessibility in steps:
        missing += a11y_tools_missing()
    if missing:
        print("SKIPPED: the tour needs %s (scripts/install-deps.sh installs them)"
              % ", ".join(missing))
        return 77

    # The accessibility step reads the tree on a D-Bus session of its own.
    if accessibility in steps and not os.environ.get("LIRVA_TOUR_SESSION"):
        os.environ["LIRVA_TOUR_SESSION"] = "1"
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable,
                                       os.path.abspath(__file__)] + sys.argv[1:])

    os.makedirs(args.out, exist_ok=True)
    for old in os.listdir(args.out):
        if old.endswith(".png"):
            os.remove(os.path.join(args.out, old))

    tour = Tour(os.path.abspath(args.bin), os.path.abspath(args.out))
    started = time.monotonic()
    try:
        tour.start_display()
        tour.create_database()
        for step in steps:
            step(tour)
    except (StepFailed, subprocess.CalledProcessError) as failure:
        try:
            tour.x("import", "-window", "root", "-trim", "+repage",
                   os.path.join(tour.out, "FAILED-%02d.png" % (tour.number + 1)))
        except Exception:
            pass
        print("FAILED after screenshot %02d: %s" % (tour.number, failure))
        for p in tour.programs:
            if p.stderr().strip():
                print("--- %s stderr:\n%s" % (p.name, p.stderr()))
        return 1
    finally:
        tour.cleanup()
    print("tour passed: %d screenshots in %s (%.0f s)"
          % (tour.number, args.out, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
