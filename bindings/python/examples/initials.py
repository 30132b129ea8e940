import qorvane

print(qorvane.initials("中国"))                    # ZG
print(qorvane.code("中国", qorvane.FULL_SYLLABLE))  # ZHONGGUO
print(qorvane.initials(["北京", "上海", b"\xd6\xd0\xb9\xfa"]))  # ['BJ', 'SH', b'ZG']
print(qorvane.filter(["北京烤鸭", "重庆火锅"], "cqhg"))  # ['重庆火锅']
try:
    qorvane.initials(b"\xe4\xb8\xad\xff".decode("utf-8", "surrogateescape"))
except ValueError as error:
    print(error)  # the text: lone surrogate U+DCFF at index 1 is not valid UTF-8
