#!/usr/bin/python3
"""The tour: the plug-in used as a person uses it, on a real X display.

Starts its own Xvfb, lets lirva-host create a fresh demo database in a
temporary folder and drives the income statement window from outside with
xdotool (keys and mouse, nothing else): the period, a company code, the
company lookup, the cost-object box, the preview with its pages and zoom, and
a wrong company code that meets the error dialog. Then every window of the
library is opened once through lirva-windows, and the window and its calendar
once more in Spanish. Every step saves a screenshot under the output folder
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
              "DEMONSTRATIVO DE DESPESAS"]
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
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"):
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

    def learn_controls(self, name, title, into=None, close=True):
        """Where the named controls of a window sit, read from the gallery
        (the same code lays out the window the host shows), into the given
        table (the income statement window's by default), which is returned.
        A grid's first rows are there too, as "GRID:ROW" (their first column).
        close=False: the probe is stopped instead of closed with Esc (where
        closing is a step checked elsewhere)."""
        controls = self.controls if into is None else into
        probe = self.gallery("--show", name, "--controls")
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
    t.settled(different_from=last)
    t.shot("preview-first-page")

    # Zoom: Ctrl+Z to the zoom list, its list opened and "Página Inteira".
    first = t.screen()
    t.keys(preview, "ctrl+z", "alt+Down")
    t.settled(different_from=first)
    t.shot("preview-zoom-list")
    t.keys(preview, "Home", "Down", "Return")
    t.settled(different_from=first)
    t.shot("preview-whole-page")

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


STEPS = [income_statement, spanish, multi_select, every_window, posting]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder")
    parser.add_argument("--out", default="out/tour", help="where the screenshots go")
    parser.add_argument("--steps", nargs="+", choices=[s.__name__ for s in STEPS],
                        help="only these parts of the tour (default: all, in order)")
    args = parser.parse_args()
    steps = [s for s in STEPS if not args.steps or s.__name__ in args.steps]

    missing = [p for p in ("Xvfb", "xdotool", "xwd", "import") if not shutil.which(p)]
    if missing:
        print("SKIPPED: the tour needs %s (scripts/install-deps.sh installs them)"
              % ", ".join(missing))
        return 77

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
