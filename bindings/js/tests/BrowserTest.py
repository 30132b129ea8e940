"""The npm package in a browser app, as its users build one: the tarball
(npm pack) installed into an app's folder, the app bundled by Debian's
esbuild (an ES module, an IIFE, a CommonJS app) and served over a local
HTTP server on loopback, each page opened in Debian's Chromium, headless,
by Selenium. Every way of finding the module (the default beside the
bundle, init({ wasm }) with a URL, a Response, bytes or a compiled
module, qorvane/inline, the script tag's qorvane.js) must give the same
results as node on the same calls; a bundle that cannot find it must say
how to.

    BrowserTest.py PACKAGE_DIR TESTS_DIR

The app's folder, the server and the browser's profile are made for the
run and removed afterwards, also when a check fails."""

import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

package, tests = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]).resolve()
failures = []


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".mjs": "text/javascript"}

    def log_message(self, *args):
        pass


with tempfile.TemporaryDirectory() as work:
    work = pathlib.Path(work)
    app = work / "app"
    app.mkdir()
    run(["npm", "pack", "--silent", str(package), "--pack-destination", str(work)], work)
    tarball = next(work.glob("qorvane-*.tgz"))
    run(["npm", "init", "-y"], app)
    run(["npm", "install", "--offline", "--silent", "--no-audit", "--no-fund", str(tarball)], app)
    for source in (tests / "browser").iterdir():
        shutil.copy(source, app)
    installed = app / "node_modules" / "qorvane"
    (app / "assets").mkdir()
    shutil.copy(installed / "qorvane_wasm.wasm", app / "assets")

    expected = subprocess.run(["node", "node.mjs"], cwd=app, check=True,
                              capture_output=True, text=True).stdout.strip()
    check('"ZGYX"' in expected and '"CHONGQINGABC123"' in expected
          and expected.endswith('"RangeError"]'), f"node's results: {expected}")

    # The bundles, as an esbuild user makes them; esbuild does not follow
    # new URL(…, import.meta.url), so the .wasm is copied beside the ES
    # module's bundle by hand, as its users do.
    esbuild = ["esbuild", "--bundle", "--platform=browser", "--log-level=error"]
    run([*esbuild, "--format=esm", "esm.mjs", "--outfile=dist/esm.js"], app)
    shutil.copy(installed / "qorvane_wasm.wasm", app / "dist")
    run([*esbuild, "--format=iife", "iife.mjs", "--outfile=dist/iife.js"], app)
    run([*esbuild, "--format=iife", "require.cjs", "--outfile=dist/require.js"], app)
    pages = {
        "esm.html": '<script type="module" src="dist/esm.js"></script>',
        "iife.html": '<script src="dist/iife.js"></script>',
        "require.html": '<script src="dist/require.js"></script>',
        "script.html": '<script src="node_modules/qorvane/qorvane.js"></script>\n'
                       "<script>" + (app / "cases.mjs").read_text().replace(
                           "export async function", "async function") +
                       "cases(qorvane).then((r) => { document.body.dataset.result ="
                       " JSON.stringify(r); }, (e) => { document.body.dataset.result ="
                       " `error: ${e.message}`; });</script>",
    }
    for name, script in pages.items():
        (app / name).write_text(f'<!DOCTYPE html><meta charset="utf-8"><body>\n{script}\n</body>\n')

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Quiet, directory=str(app)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     f"--user-data-dir={work}/profile", "--disable-dev-shm-usage"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        def result(path):
            driver.get(base + "/" + path)
            WebDriverWait(driver, 60).until(lambda d: d.find_element(
                By.TAG_NAME, "body").get_attribute("data-result"))
            return driver.find_element(By.TAG_NAME, "body").get_attribute("data-result")

        # page, and what it must show: node's results, or an error's words
        same = [
            ("esm.html?wasm=default", "beside the bundle, by import.meta.url"),
            ("esm.html?wasm=url", "init({ wasm }) with a URL's string"),
            ("esm.html?wasm=URL", "init({ wasm }) with a URL"),
            ("esm.html?wasm=response", "init({ wasm }) with a Response's promise"),
            ("esm.html?wasm=bytes", "init({ wasm }) with the bytes"),
            ("esm.html?wasm=module", "init({ wasm }) with a compiled module"),
            ("iife.html?entry=inline", "qorvane/inline in an IIFE bundle"),
            ("require.html", "require('qorvane') bundled for a browser"),
            ("script.html", "qorvane.js in a script tag"),
        ]
        for path, what in same:
            got = result(path)
            check(got == expected, f"{what}: {got}")
        refused = [
            ("esm.html?wasm=missing", "error: qorvane: the WebAssembly module could not be "
             f"fetched from {base}/assets/none.wasm: 404 "),
            ("iife.html?entry=plain", "error: qorvane: this bundle has no import.meta.url "
             "to find qorvane_wasm.wasm by (an IIFE?): import 'qorvane/inline'"),
        ]
        for path, start in refused:
            got = result(path)
            check(got.startswith(start), f"{path} says {got}")
    finally:
        driver.quit()
        server.shutdown()
        server.server_close()

print(f"{'FAILED' if failures else 'passed'}: {len(failures)} of the checks failed")
sys.exit(1 if failures else 0)
