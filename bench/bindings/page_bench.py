"""The web page on a large CSV file, in headless Chromium: writes a GBK file
of about SIZE_MB megabytes (names of bench/Corpus.cpp's kind, from
c_interface_bench's names file, with a number), uploads it, chooses the
phrase mode with whole syllables, and prints the time that the page reports
for coding it in its worker and the time until the download link shows.

    /usr/bin/python3 bench/bindings/page_bench.py PAGE NAMES [SIZE_MB]
"""

import os
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

page, names_file = os.path.abspath(sys.argv[1]), sys.argv[2]
size = int(sys.argv[3] if len(sys.argv) > 3 else 50) << 20
names = open(names_file, encoding="utf-8").read().split("\n")[:-1]

with tempfile.TemporaryDirectory() as work:
    path = os.path.join(work, "large.csv")
    with open(path, "wb") as out:
        out.write("客户名称,编号\r\n".encode("gbk"))
        written, i = 0, 0
        while written < size:
            row = f"{names[i % len(names)]},{i}\r\n".encode("gbk")
            out.write(row)
            written += len(row)
            i += 1
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     f"--user-data-dir={work}/profile", "--disable-dev-shm-usage"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.get("file://" + page)
        WebDriverWait(driver, 30).until(
            lambda d: d.find_element(By.TAG_NAME, "body").get_attribute("data-ready") == "1")
        Select(driver.find_element(By.ID, "readings")).select_by_value("phrases")
        driver.find_element(By.ID, "syllables").click()
        driver.find_element(By.ID, "file").send_keys(path)
        WebDriverWait(driver, 60).until(
            lambda d: not d.find_element(By.ID, "convert-file").get_property("disabled"))
        start = time.monotonic()
        driver.find_element(By.ID, "convert-file").click()
        WebDriverWait(driver, 300).until(
            lambda d: d.find_element(By.ID, "download").is_displayed())
        wall = time.monotonic() - start
        print(f"{os.path.getsize(path)} bytes, {i} rows: "
              f"{driver.find_element(By.ID, 'status').text}; "
              f"{wall:.1f} s from the click to the download link")
    finally:
        driver.quit()
