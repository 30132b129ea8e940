"""The web page in a real browser: Debian's Chromium, headless, driven by
Selenium through chromedriver, the page opened from file:// as a user
opens the file. The window's boxes, a reading mode and whole syllables,
many lines and the search over them as a query is typed, and a GBK CSV and
a "CSV UTF-8" file uploaded through the file input, whose downloads must be
the bytes that pinyincode gives for them.

    PageTest.py PAGE PINYINCODE [SCREENSHOT]

With SCREENSHOT, it also saves a picture of the page there. The browser's
profile and downloads are in a temporary folder, removed afterwards."""

import os
import re
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

page, pinyincode = os.path.abspath(sys.argv[1]), sys.argv[2]
screenshot = sys.argv[3] if len(sys.argv) > 3 else None
failures = []


started = time.time()


def check(condition, what):
    print(f"{time.time() - started:5.1f} " + ("ok: " if condition else "FAILED: ") + what)
    if not condition:
        failures.append(what)


def pinyincode_output(args, data):
    return subprocess.run([pinyincode, *args], input=data, capture_output=True,
                          check=False).stdout


with tempfile.TemporaryDirectory() as work:
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--window-size=1000,1100", f"--user-data-dir={work}/profile",
                     "--disable-dev-shm-usage"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
    })
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"),
                              options=options)
    try:
        driver.get("file://" + page)
        WebDriverWait(driver, 30).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") != "0")
        check(driver.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "1",
              "the module loads and answers")
        check(driver.title == "Qorvane拼音码", "the title")

        def box(id_):
            return driver.find_element(By.ID, id_)

        def convert(text):
            box("input").clear()
            box("input").send_keys(text)
            box("output").clear()
            box("convert").click()
            WebDriverWait(driver, 10).until(lambda d: box("output").get_attribute("value"))
            return box("output").get_attribute("value")

        texts = ["中国", "重庆abc 123", "银行行长", "Θ⑩，"]
        for text in texts:
            expected = pinyincode_output(["--encoding", "utf-8"],
                                         (text + "\n").encode()).decode().rstrip("\n")
            check(convert(text) == expected, f"转换 {text} gives {expected}")
        Select(box("readings")).select_by_value("phrases")
        box("syllables").click()
        check(convert("重庆银行") == "CHONGQINGYINHANG", "phrases, whole syllables")

        lines = "北京\n上海\n\n佛山市\n长孙无忌"
        expected = pinyincode_output(["--encoding", "utf-8", "--readings", "phrases",
                                      "--options", "1"], (lines + "\n").encode()).decode()
        box("lines").send_keys(lines)
        box("convert-lines").click()
        WebDriverWait(driver, 10).until(lambda d: box("codes").get_attribute("value"))
        check(box("codes").get_attribute("value") + "\n" == expected,
              "many lines come back line for line")
        Select(box("readings")).select_by_value("legacy")
        box("syllables").click()

        # The search box over the many lines, typed a key at a time: the
        # lines shown, by their numbers, and the text marked in each. The
        # lines are set as a paste sets them (chromedriver types no
        # character outside the BMP).
        driver.execute_script(
            "arguments[0].value = arguments[1];"
            "arguments[0].dispatchEvent(new Event('input'));", box("lines"),
            "北京烤鸭\n重庆火锅\n中国银行\n😀 北京\n上海\n\niPhone 15 手机\n")

        def search(query):
            box("search").send_keys(Keys.CONTROL, "a")
            box("search").send_keys(Keys.BACK_SPACE)
            box("search").send_keys(query)
            WebDriverWait(driver, 10).until(
                lambda d: box("found").get_attribute("data-query") == query)
            return [(int(item.get_attribute("value")),
                     item.find_element(By.TAG_NAME, "mark").text)
                    for item in box("found").find_elements(By.TAG_NAME, "li")]

        searches = [
            ("cq", [(2, "重庆")]),
            ("zq", [(2, "重庆")]),
            ("zqhg", [(2, "重庆火锅")]),
            ("zhongg", [(3, "中国")]),  # 国 still being typed
            ("beij", [(1, "北京"), (4, "北京")]),
            ("15sj", [(7, "15 手机")]),
            ("shanghaix", []),
        ]
        for query, expected in searches:
            check(search(query) == expected, f"the search {query} shows {expected}")
        search("bjky")
        check(box("found-count").text == "7 行中有 1 行匹配", "the count of the lines shown")
        check(search("bj-ky") == [] and box("found-count").get_attribute("class") == "error"
              and "查询的第 3 个字符 '-' 不是汉字、ASCII 字母" in box("found-count").text,
              "a refused query is named, and shows no line")
        shown = search("")
        check([number for number, _ in shown] == list(range(1, 8))
              and box("found-count").get_attribute("class") == ""
              and box("found").find_elements(By.TAG_NAME, "li")[6].text == "iPhone 15 手机",
              "an empty query shows every line")

        rows = "客户名称,数量\r\n中国银行,1\r\n\"重庆, 大厦\",2\r\n北京烤鸭,3\r\n"
        files = {"goods-gbk.csv": rows.encode("gbk"),
                 "goods-utf8.csv": b"\xef\xbb\xbf" + rows.encode("utf-8")}
        for name, data in files.items():
            path = os.path.join(work, name)
            with open(path, "wb") as file:
                file.write(data)
            box("file").send_keys(path)
            WebDriverWait(driver, 10).until(lambda d: not box("convert-file").get_property("disabled"))
            check(Select(box("column")).first_selected_option.text == "1: 客户名称",
                  f"{name}: the header's first field is offered")
            box("convert-file").click()
            link = WebDriverWait(driver, 30).until(
                lambda d: box("download") if box("download").is_displayed() else None)
            link.click()
            target = os.path.join(downloads, name.replace(".csv", "-拼音码.csv"))
            for _ in range(100):
                if os.path.exists(target):
                    break
                time.sleep(0.1)
            got = open(target, "rb").read() if os.path.exists(target) else b""
            expected = pinyincode_output(["--csv", "--header", "--column", "1"], data)
            check(got == expected and b"ZGYX" in got,
                  f"{name}: the download is pinyincode's output, byte for byte")
        # Hanzi in a query: passed to the core as typed, the page showing
        # what the core gives, the lines it matches or its refusal.
        hanzi = "北京"
        lines_now = "北京烤鸭\n重庆火锅\n中国银行\n😀 北京\n上海\n\niPhone 15 手机\n"
        core = subprocess.run([pinyincode, "--encoding", "utf-8", "--match", hanzi],
                              input=lines_now.encode(), capture_output=True, check=False)
        shown = search(hanzi)
        if core.returncode == 2:
            check(shown == [] and box("found-count").get_attribute("class") == "error"
                  and box("found-count").text.startswith("未搜索："),
                  f"a query of hanzi that the core refuses is refused by it: {box('found-count').text}")
        else:
            matched = core.stdout.decode().splitlines()
            check([driver.find_elements(By.CSS_SELECTOR, "#found li")[i].text
                   for i in range(len(shown))] == matched,
                  f"a query of hanzi finds what the core finds: {matched}")

        # Enter in the input box converts.
        box("input").clear()
        box("output").clear()
        box("input").send_keys("中国银行", Keys.ENTER)
        WebDriverWait(driver, 10).until(lambda d: box("output").get_attribute("value"))
        check(box("output").get_attribute("value") == "ZGYX", "Enter converts")

        # The copy button beside the code: what it copied is what the box
        # holds, and a paste elsewhere gives it back.
        box("copy-output").click()
        WebDriverWait(driver, 10).until(
            lambda d: box("copy-output").get_attribute("data-copied") is not None)
        check(box("copy-output").get_attribute("data-copied") == "4", "the copy button copies the code")
        box("search").send_keys(Keys.CONTROL, "a")
        box("search").send_keys(Keys.CONTROL, "v")
        check(box("search").get_attribute("value") == "ZGYX", "the copied code pastes back")

        # A paste of 200,000 lines: coded in blocks whose progress the
        # page shows (each value that its bar takes is recorded); the box
        # shows the first 2,000 codes, which a browser lays out quickly,
        # the link saves all of them, and they are pinyincode's.
        many = "\n".join(f"{name}{i}" for i in range(20000)
                         for name in ("北京烤鸭", "重庆火锅", "中国银行", "长孙无忌", "Θ⑩，",
                                      "上海", "", "单雄信", "佛山", "银行行长"))
        driver.execute_script(
            "arguments[0].value = arguments[1];"
            "window.progressSeen = [];"
            "new MutationObserver(() => window.progressSeen.push("
            "  [arguments[2].hidden, arguments[2].value, arguments[2].max]))"
            "  .observe(arguments[2], { attributes: true });", box("lines"), many,
            box("lines-progress"))
        box("codes").clear()
        box("convert-lines").click()
        WebDriverWait(driver, 60).until(lambda d: d.execute_script(
            "return !arguments[0].disabled && arguments[1].value.length > 0",
            box("convert-lines"), box("codes")))
        expected = pinyincode_output(["--encoding", "utf-8"], (many + "\n").encode()).decode()
        first = driver.execute_script("return arguments[0].value", box("codes"))
        check(first == "".join(expected.splitlines(True)[:2000]) and "前 2000 行" in box("status").text,
              "the box shows the first 2,000 codes, and says so")
        box("codes-download").click()
        target = os.path.join(downloads, "拼音码.txt")
        for _ in range(100):
            if os.path.exists(target):
                break
            time.sleep(0.1)
        got = open(target, encoding="utf-8").read() if os.path.exists(target) else ""
        check(got + "\n" == expected, "the link saves the 200,000 codes, line for line")
        box("copy-codes").click()
        WebDriverWait(driver, 10).until(
            lambda d: box("copy-codes").get_attribute("data-copied") is not None)
        check(box("copy-codes").get_attribute("data-copied") == str(len(expected) - 1),
              "the copy button copies all of them")
        seen = driver.execute_script("return window.progressSeen")
        shown_values = [value for hidden, value, _ in seen if not hidden]
        check(len(set(shown_values)) >= 5 and seen[-1][1] == 200000 and seen[-1][0]
              and all(high == 200000 for _, _, high in seen if high > 1),
              f"their progress is shown block by block: {sorted(set(shown_values))[:12]}")

        driver.execute_script("arguments[0].value = ''; arguments[1].value = ''",
                              box("lines"), box("codes"))

        # Files as they come out of office PCs, each with what the page must
        # say (words of its message) and, for the ones it codes, the
        # delimiter and the column it finds; the download must then be the
        # bytes pinyincode gives for that delimiter and column. Nothing is
        # offered for the ones it refuses.
        rows = "编号,名称,规格\r\n1001,中国银行,大\r\n1002,北京烤鸭,小\r\n1003,,中\r\n1004,重庆火锅,大\r\n"
        unicode_text = rows.replace(",", "\t")
        saveas = ["CSV UTF-8", "Unicode 文本"]
        refused = [
            ("goods.xlsx", b"PK\x03\x04\x14\x00\x06\x00" + bytes(200), ["Excel 工作簿", *saveas]),
            ("goods.xls", b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + bytes(200), ["旧版 Excel", *saveas]),
            ("goods.csv.zip", b"PK\x03\x04" + b"x" * 100, ["zip"]),
            ("report.pdf", b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n", ["PDF 文件"]),
            ("photo.png", b"\x89PNG\r\n\x1a\n" + bytes(40), ["PNG 图片"]),
            ("photo.jpg", b"\xff\xd8\xff\xe0" + bytes(40), ["JPEG 图片"]),
            ("nul.csv", "名称,规格\r\n中国".encode() + b"\x00\x00x\r\n", ["第 22 个字节是 NUL", *saveas]),
            ("empty.csv", b"", ["文件是空的"]),
            ("bom-only.csv", b"\xef\xbb\xbf", ["文件是空的"]),
        ]
        coded = [
            # name, bytes, delimiter, column shown, words of the message on
            # choosing it and after coding it
            ("unicode.txt", b"\xff\xfe" + unicode_text.encode("utf-16-le"), "--tsv", "2: 名称",
             ["UTF-16"], ["转换完毕"]),
            ("goods.tsv", unicode_text.encode("utf-8"), "--tsv", "2: 名称", ["制表符分隔"], ["转换完毕"]),
            ("tabs.csv", unicode_text.encode("gbk"), "--tsv", "2: 名称", ["GBK"], ["转换完毕"]),
            ("numbers-first.csv", rows.encode("gbk"), "--csv", "2: 名称",
             ["逗号分隔", "第 2 列“名称”"], ["转换完毕"]),
            ("bad-row.csv", (rows + "1005,北").encode() + b"\xff" + "京,小\r\n".encode(),
             "--csv", "2: 名称", ["UTF-8"],
             ["有的行未能转换", "第 6 行：第 2 个字段: 第 4 字节不是有效的 UTF-8，其码留空"]),
            # Two exports pasted together: a row of the other encoding than
            # the file's majority is named, in Chinese, either way round.
            ("mixed-gbk.csv", rows.encode("gbk") + "1005,广州酒家,中\r\n".encode(),
             "--csv", "2: 名称", ["GBK"],
             ["第 6 行：第 2 个字段: 它读作 UTF-8，而输入读作 GBK（多数行的编码），其码留空"]),
            ("mixed-utf8.csv", (rows * 3).encode() + "1005,广州酒家,中\r\n".encode("gbk"),
             "--csv", "2: 名称", ["UTF-8"],
             ["第 16 行：第 2 个字段: 第 1 字节不是有效的 UTF-8（它读作 GBK，而输入读作 UTF-8），其码留空"]),
        ]
        big = os.path.join(work, "big.csv")
        with open(big, "wb") as handle:
            handle.truncate(257 * (1 << 20))  # sparse: nothing is written
        refused.append(("big.csv", None, ["257 MB", "最多能转换 256 MB", "命令行"]))

        def choose(name, data):
            path = os.path.join(work, name)
            if data is not None:
                with open(path, "wb") as handle:
                    handle.write(data)
            box("status").get_attribute("textContent")
            driver.execute_script("document.getElementById('status').textContent = ''")
            box("file").send_keys(path)
            WebDriverWait(driver, 10).until(lambda d: box("status").text)
            return box("status").text

        for name, data, words in refused:
            said = choose(name, data)
            check(all(word in said for word in words) and "ASSERTIONS" not in said
                  and box("convert-file").get_property("disabled")
                  and not box("download").is_displayed(),
                  f"{name} is refused, saying {words}: {said!r}")
        for name, data, delimiter, column, words, coded_words in coded:
            said = choose(name, data)
            check(Select(box("delimiter")).first_selected_option.get_attribute("value") == delimiter
                  and Select(box("column")).first_selected_option.text == column
                  and all(w in said for w in words),
                  f"{name}: {delimiter} and column {column} are chosen: {said!r}")
            box("convert-file").click()
            WebDriverWait(driver, 30).until(lambda d: box("download").is_displayed())
            said = box("status").text
            box("download").click()
            target = os.path.join(downloads, re.sub(r"(\.[^.]*)?$", lambda m: f"-拼音码{m.group(0) or '.csv'}", name, count=1))
            for _ in range(100):
                if os.path.exists(target):
                    break
                time.sleep(0.1)
            got = open(target, "rb").read() if os.path.exists(target) else b""
            expected = pinyincode_output([delimiter, "--header", "--column", "2"], data)
            check(got == expected and len(got) > len(data)
                  and all(w in said for w in coded_words),
                  f"{name}: the download is pinyincode's output, and the page says {coded_words}: {said!r}")

        # A refusal of pinyincode itself, a Big5 file, shown in the words of
        # its own Chinese catalogue: what the command says to a Chinese user.
        big5 = ("編號,名稱,規格\r\n1001,中國銀行,大\r\n1002,北京烤鴨,小\r\n"
                "1003,臺灣高鐵,中\r\n1004,重慶火鍋,大\r\n").encode("big5")
        core = subprocess.run([pinyincode, "--csv", "--header", "--column", "2"], input=big5,
                              capture_output=True, check=False,
                              env={**os.environ, "LANGUAGE": "zh_CN"})
        expected = [line.removeprefix("pinyincode: ").strip()
                    for line in core.stderr.decode().splitlines() if line.strip()]
        said = choose("big5.csv", big5)
        if not box("convert-file").get_property("disabled"):
            box("convert-file").click()
            WebDriverWait(driver, 30).until(lambda d: "Big5" in box("status").text)
            said = box("status").text
        check(core.returncode != 0 and "Big5" in expected[0] and "繁体中文" in expected[0]
              and all(line in said for line in expected),
              f"a Big5 file is refused as the command refuses it in Chinese, {expected}: {said!r}")

        # The delimiter can be changed: a file of tabs read as CSV has one
        # field a row, and back again.
        choose("goods.tsv", unicode_text.encode("utf-8"))
        Select(box("delimiter")).select_by_value("--csv")
        WebDriverWait(driver, 10).until(lambda d: len(Select(box("column")).options) == 1)
        check(Select(box("column")).options[0].text.startswith("1: 编号"),
              "the delimiter changed to a comma gives one field a row")
        Select(box("delimiter")).select_by_value("--tsv")
        WebDriverWait(driver, 10).until(lambda d: len(Select(box("column")).options) == 3)
        check(Select(box("column")).first_selected_option.text == "2: 名称",
              "and back to tabs, three, the Chinese one chosen")

        if screenshot:
            # The whole page, its boxes agreeing with one another: the lines
            # coded, and a search typed into its box.
            driver.set_window_size(1000, 1500)
            box("input").clear()
            box("input").send_keys("重庆银行")
            box("convert").click()
            WebDriverWait(driver, 10).until(
                lambda d: box("output").get_property("value") == "ZQYX")
            driver.execute_script(
                "arguments[0].value = arguments[1];"
                "arguments[0].dispatchEvent(new Event('input'));", box("lines"), lines_now)
            box("convert-lines").click()
            WebDriverWait(driver, 10).until(
                lambda d: box("codes").get_property("value").startswith("BJKY"))
            box("search").clear()
            box("search").send_keys("bj")
            WebDriverWait(driver, 10).until(
                lambda d: box("found-count").text.startswith("7 行中有 2"))
            driver.execute_script("window.scrollTo(0, 0)")
            driver.save_screenshot(screenshot)
    finally:
        driver.quit()

print(f"{'FAILED' if failures else 'passed'}: {len(failures)} of the checks failed")
sys.exit(1 if failures else 0)
