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


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what)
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
              and "byte 3 of the query is no ASCII letter" in box("found-count").text,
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
        if screenshot:
            # The whole page, its boxes agreeing with one another: the lines
            # coded, and a search typed into its box.
            driver.set_window_size(1000, 1500)
            box("convert").click()
            WebDriverWait(driver, 10).until(
                lambda d: box("output").get_property("value") == "ZQYX")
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
