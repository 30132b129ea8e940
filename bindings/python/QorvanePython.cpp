// The Python module qorvane: initials() and code() over the C++ library. A
// str is UTF-8 at the boundary and gives a str; bytes are GBK and give
// bytes; any other iterable gives a list, coded with the GIL released.
#include <qorvane/qorvane.h>

#include <pybind11/pybind11.h>

#include <climits>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace {

// What to make of each text: the window's initials code, or the pinyin code
// under options and a byte limit.
struct Job {
  bool initials;
  std::int32_t options;
  std::int32_t maxLen;
};

void AppendCode(const Job& job, std::string_view gbk, std::string& code) {
  if (job.initials)
    qorvane::AppendInitials(gbk, code);
  else
    qorvane::AppendPinyinCode(gbk, job.options, job.maxLen, code);
}

// One text as Python holds it: UTF-8 of a str (kept alive by the str
// itself), or the GBK of bytes.
struct Text {
  std::string_view bytes;
  bool isBytes;
};

// Where a text was in the call, for the error messages.
std::string Where(Py_ssize_t item) {
  return item < 0 ? "the text" : "item " + std::to_string(item);
}

// A str that holds a lone surrogate (say from a file name decoded with
// "surrogateescape") has no UTF-8 form, so no code: the error says which
// text and which character.
[[noreturn]] void ThrowSurrogate(PyObject* str, Py_ssize_t item) {
  PyErr_Clear();
  const Py_ssize_t length = PyUnicode_GetLength(str);
  Py_ssize_t index = 0;
  Py_UCS4 ch = 0;
  for (; index < length; ++index) {
    ch = PyUnicode_ReadChar(str, index);
    if (ch >= 0xD800 && ch <= 0xDFFF)
      break;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(ch));
  throw py::value_error(Where(item) + ": lone surrogate U+" + hex +
                        " at index " + std::to_string(index) +
                        " is not valid UTF-8");
}

Text GetText(PyObject* object, Py_ssize_t item) {
  if (PyUnicode_Check(object)) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
    if (utf8 == nullptr)
      ThrowSurrogate(object, item);
    return {std::string_view(utf8, static_cast<std::size_t>(size)), false};
  }
  if (PyBytes_Check(object))
    return {std::string_view(PyBytes_AS_STRING(object),
                             static_cast<std::size_t>(PyBytes_GET_SIZE(object))),
            true};
  throw py::type_error(Where(item) + " is " + Py_TYPE(object)->tp_name +
                       ", not str or bytes");
}

// Appends the code of text to out, in the form of the text: GBK for bytes,
// UTF-8 for a str. gbk and code are scratch buffers, reused across texts.
void AppendResult(const Job& job, const Text& text, std::string& gbk,
                  std::string& code, std::string& out) {
  if (text.isBytes) {
    AppendCode(job, text.bytes, out);
    return;
  }
  gbk.clear();
  // Python hands over valid UTF-8 only, so this cannot fail.
  qorvane::AppendGbkFromUtf8(text.bytes, gbk);
  code.clear();
  AppendCode(job, gbk, code);
  qorvane::AppendUtf8FromGbk(code, out);
}

py::object MakeResult(const Text& text, std::string_view result) {
  PyObject* object =
      text.isBytes
          ? PyBytes_FromStringAndSize(result.data(), result.size())
          : PyUnicode_DecodeUTF8(result.data(), result.size(), nullptr);
  if (object == nullptr)
    throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

// Texts of this many bytes or more are coded with the GIL released.
constexpr std::size_t kLongText = 4096;

py::object CodeOne(const Job& job, PyObject* object) {
  const Text text = GetText(object, -1);
  std::string gbk, code, out;
  if (text.bytes.size() >= kLongText) {
    py::gil_scoped_release release;
    AppendResult(job, text, gbk, code, out);
  } else {
    AppendResult(job, text, gbk, code, out);
  }
  return MakeResult(text, out);
}

// The texts are gathered with the GIL, coded into one buffer without it,
// and cut into the list with it again.
py::list CodeMany(const Job& job, const py::handle& iterable) {
  std::vector<py::object> objects;
  std::vector<Text> texts;
  if (PyList_Check(iterable.ptr()) || PyTuple_Check(iterable.ptr()))
    objects.reserve(static_cast<std::size_t>(PySequence_Size(iterable.ptr())));
  for (py::handle item : iterable) {
    objects.push_back(py::reinterpret_borrow<py::object>(item));
    texts.push_back(GetText(item.ptr(), static_cast<Py_ssize_t>(texts.size())));
  }

  std::string out;
  std::vector<std::size_t> ends(texts.size());
  {
    py::gil_scoped_release release;
    std::string gbk, code;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      AppendResult(job, texts[i], gbk, code, out);
      ends[i] = out.size();
    }
  }

  py::list results(texts.size());
  std::size_t begin = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view result(out.data() + begin, ends[i] - begin);
    PyList_SET_ITEM(results.ptr(), static_cast<Py_ssize_t>(i),
                    MakeResult(texts[i], result).release().ptr());
    begin = ends[i];
  }
  return results;
}

py::object Code(const Job& job, const py::handle& text) {
  if (PyUnicode_Check(text.ptr()) || PyBytes_Check(text.ptr()))
    return CodeOne(job, text.ptr());
  if (!py::isinstance<py::iterable>(text))
    throw py::type_error(std::string("text is ") + Py_TYPE(text.ptr())->tp_name +
                         ", not str, bytes or an iterable of them");
  return CodeMany(job, text);
}

// None is no limit; a limit beyond the range of the library's int32 is
// either no limit or, below it, the empty code, as the library treats them.
std::int32_t GetMaxLen(const py::handle& maxLen) {
  if (maxLen.is_none())
    return INT32_MAX;
  if (!PyLong_Check(maxLen.ptr()))
    throw py::type_error(std::string("max_len is ") +
                         Py_TYPE(maxLen.ptr())->tp_name + ", not int or None");
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(maxLen.ptr(), &overflow);
  if (overflow > 0 || value > INT32_MAX)
    return INT32_MAX;
  if (overflow < 0 || value < INT32_MIN)
    return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

} // namespace

PYBIND11_MODULE(qorvane, module) {
  // The docstrings start with the signatures, in the form that
  // inspect.signature reads.
  py::options options;
  options.disable_function_signatures();

  module.doc() =
      "Pinyin codes of Chinese text: 中国 gives ZG.\n\n"
      "A str is coded through its GBK (code page 936) form and gives a str;\n"
      "a character that code page 936 lacks counts as \"?\". bytes are GBK\n"
      "and give bytes. A list or any other iterable of texts gives a list,\n"
      "coded without holding the GIL.";

  module.def(
      "initials",
      [](const py::handle& text) { return Code({true, 0, 0}, text); },
      py::arg("text"),
      "initials(text)\n--\n\n"
      "The initials code of text, as the window's \"转换\" gives it: the\n"
      "upper-case initial of each hanzi, one-byte characters as typed.\n\n"
      "    >>> qorvane.initials(\"中国abc 123\")\n"
      "    'ZGabc 123'\n\n"
      "text is a str, bytes (GBK) or an iterable of them; the result has\n"
      "the same form. Raises ValueError for a str with a lone surrogate,\n"
      "TypeError for anything else.");

  module.def(
      "code",
      [](const py::handle& text, std::int32_t options,
         const py::handle& maxLen) {
        return Code({false, options, GetMaxLen(maxLen)}, text);
      },
      py::arg("text"), py::arg("options") = 0, py::arg("max_len") = py::none(),
      "code(text, options=0, max_len=None)\n--\n\n"
      "The pinyin code of text under the option bits FULL_SYLLABLE,\n"
      "MARK_UNKNOWN and KEEP_ALL, cut to max_len bytes of its GBK form\n"
      "(None: no limit; a negative options or a max_len of 0 or less gives\n"
      "the empty code).\n\n"
      "    >>> qorvane.code(\"中国\", qorvane.FULL_SYLLABLE)\n"
      "    'ZHONGGUO'\n\n"
      "text is a str, bytes (GBK) or an iterable of them; the result has\n"
      "the same form. Raises ValueError for a str with a lone surrogate,\n"
      "TypeError for anything else.");

  module.attr("FULL_SYLLABLE") = qorvane::pcFullSyllable;
  module.attr("MARK_UNKNOWN") = qorvane::pcMarkUnknown;
  module.attr("KEEP_ALL") = qorvane::pcKeepAll;
  module.attr("__version__") = QORVANE_VERSION;
}
