// The Python module qorvane: initials() and code(), and the search by pinyin
// match() and filter(), over the C++ library. A str is UTF-8 at the boundary
// and gives a str; bytes are GBK and give bytes; any other iterable gives a
// list, coded or matched with the GIL released.
#include <qorvane/Request.h>
#include <qorvane/qorvane.h>

#include <pybind11/pybind11.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace {

// What to make of each text: the core's request.
using Job = qorvane::CodeRequest;

qorvane::ReadingMode GetReadings(const std::string& name) {
  const std::optional<qorvane::ReadingMode> mode =
      qorvane::ReadingModeFromName(name);
  if (!mode)
    throw py::value_error(qorvane::UnknownReadingModeMessage() + ", not '" +
                          name + "'");
  return *mode;
}

// The instance's C++ value, or a TypeError for one made by __new__ alone,
// whose value pybind11 never made: reading it would read garbage.
template <typename T> const T& ValueOf(const py::handle& object, const char* what) {
  auto* instance = reinterpret_cast<py::detail::instance*>(object.ptr());
  const py::detail::value_and_holder v_h =
      instance->get_value_and_holder(py::detail::get_type_info(typeid(T)));
  if (!v_h || !v_h.holder_constructed())
    throw py::type_error(std::string(what) +
                         " was made without its constructor (by __new__ "
                         "alone); make one with " + what + "(text)");
  return *v_h.template value_ptr<T>();
}

// A user's dictionary from its text: str is UTF-8, bytes GBK. A phrase
// given twice is a UserWarning, raised where the Dictionary is made.
qorvane::UserDictionary ParseDictionary(const py::handle& text) {
  qorvane::DictionaryError error;
  std::vector<std::string> warnings;
  std::optional<qorvane::UserDictionary> dictionary;
  if (PyBytes_Check(text.ptr())) {
    dictionary = qorvane::ParseUserDictionary(
        std::string_view(
            PyBytes_AS_STRING(text.ptr()),
            static_cast<std::size_t>(PyBytes_GET_SIZE(text.ptr()))),
        qorvane::DictionaryEncoding::kGbk, error, warnings);
  } else if (PyUnicode_Check(text.ptr())) {
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (utf8 == nullptr)
      throw py::error_already_set();
    dictionary = qorvane::ParseUserDictionary(
        std::string_view(utf8, static_cast<std::size_t>(size)),
        qorvane::DictionaryEncoding::kUtf8, error, warnings);
  } else {
    throw py::type_error(std::string("the dictionary's text is ") +
                         Py_TYPE(text.ptr())->tp_name + ", not str or bytes");
  }
  // The warnings come before a bad line's error, as pinyincode writes them;
  // under "-W error" the first one is raised instead.
  for (const std::string& warning : warnings)
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) < 0)
      throw py::error_already_set();
  if (!dictionary)
    throw py::value_error(error.message);
  return *dictionary;
}

// The dictionary, or null for None. The legacy code reads no phrases, so a
// dictionary there is refused, as pinyincode refuses it, rather than left
// unread without a word.
const qorvane::UserDictionary* GetDictionary(const py::handle& dictionary,
                                             qorvane::ReadingMode readings) {
  if (dictionary.is_none())
    return nullptr;
  if (!py::isinstance<qorvane::UserDictionary>(dictionary))
    throw py::type_error(std::string("dictionary is ") +
                         Py_TYPE(dictionary.ptr())->tp_name +
                         ", not Dictionary or None");
  const auto* parsed =
      &ValueOf<qorvane::UserDictionary>(dictionary, "Dictionary");
  const std::string problem = qorvane::RequestProblem(
      {qorvane::CodeKind::kInitials, 0, INT32_MAX, readings, parsed});
  if (!problem.empty())
    throw py::value_error(problem + ": the legacy code reads no phrases");
  return parsed;
}

// Where a text was in the call, for the error messages.
std::string Where(Py_ssize_t item) {
  return item < 0 ? "the text" : "item " + std::to_string(item);
}

// A str that holds a lone surrogate (say from a file name decoded with
// "surrogateescape") has no UTF-8 form, so no code: the error says which
// text and which character, from the UnicodeEncodeError that Python raised.
[[noreturn]] void ThrowSurrogate(PyObject* str, Py_ssize_t item) {
  Py_ssize_t index = 0;
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  const bool found =
      value != nullptr &&
      PyErr_GivenExceptionMatches(value, PyExc_UnicodeEncodeError) &&
      PyUnicodeEncodeError_GetStart(value, &index) == 0;
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  PyErr_Clear();
  if (!found)
    throw py::value_error(Where(item) + " is not valid UTF-8");
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X",
                static_cast<unsigned>(PyUnicode_ReadChar(str, index)));
  throw py::value_error(Where(item) + ": lone surrogate U+" + hex +
                        " at index " + std::to_string(index) +
                        " is not valid UTF-8");
}

// Appends one text, as the library takes it, to texts: the UTF-8 of a str,
// the bytes of bytes as they are (GBK). Returns whether it was bytes.
bool AppendText(PyObject* object, Py_ssize_t item, std::string& texts) {
  if (PyBytes_Check(object)) {
    texts.append(PyBytes_AS_STRING(object),
                 static_cast<std::size_t>(PyBytes_GET_SIZE(object)));
    return true;
  }
  if (!PyUnicode_Check(object))
    throw py::type_error(Where(item) + " is " + Py_TYPE(object)->tp_name +
                         ", not str or bytes");
  if (PyUnicode_READY(object) < 0)
    throw py::error_already_set();
  if (PyUnicode_IS_ASCII(object)) { // its characters are its UTF-8
    texts.append(static_cast<const char*>(PyUnicode_DATA(object)),
                 static_cast<std::size_t>(PyUnicode_GET_LENGTH(object)));
    return false;
  }
  // A temporary UTF-8 copy: PyUnicode_AsUTF8AndSize would keep one inside
  // every str for as long as the str lives.
  PyObject* utf8 = PyUnicode_AsUTF8String(object);
  if (utf8 == nullptr)
    ThrowSurrogate(object, item);
  texts.append(PyBytes_AS_STRING(utf8),
               static_cast<std::size_t>(PyBytes_GET_SIZE(utf8)));
  Py_DECREF(utf8);
  return false;
}

// Appends the code of text to out, in the form of the text: GBK for bytes,
// UTF-8 for a str, through the core's request. Python hands over valid
// UTF-8 only and the request was checked when it was made, so neither
// entry fails.
void AppendResult(const Job& job, std::string_view text, bool isBytes,
                  std::string& out) {
  if (isBytes)
    qorvane::AppendCodeOfGbk(job, text, out);
  else
    qorvane::AppendCodeOfUtf8(job, text, out);
}

py::object MakeResult(bool isBytes, std::string_view result) {
  PyObject* object =
      isBytes ? PyBytes_FromStringAndSize(result.data(), result.size())
              : PyUnicode_DecodeUTF8(result.data(), result.size(), nullptr);
  if (object == nullptr)
    throw py::error_already_set();
  return py::reinterpret_steal<py::object>(object);
}

// Texts of this many bytes or more are coded with the GIL released.
constexpr std::size_t kLongText = 4096;

// The buffers of one text, kept by each thread from call to call: a long
// text is then coded into memory that is already there, not into fresh
// pages that the system must zero first, which took longer than the coding.
// More than kKeptScratch of a buffer is given back after the call.
struct Scratch {
  std::string text, out;
};

py::object CodeOne(const Job& job, PyObject* object) {
  thread_local Scratch s;
  for (std::string* buffer : {&s.text, &s.out})
    buffer->clear();
  const bool isBytes = AppendText(object, -1, s.text);
  if (s.text.size() >= kLongText) {
    py::gil_scoped_release release;
    AppendResult(job, s.text, isBytes, s.out);
  } else {
    AppendResult(job, s.text, isBytes, s.out);
  }
  py::object result = MakeResult(isBytes, s.out);
  for (std::string* buffer : {&s.text, &s.out})
    if (buffer->capacity() > qorvane::kKeptScratch)
      std::string().swap(*buffer);
  return result;
}

// The texts are taken a chunk at a time: copied into one buffer with the
// GIL, coded into another without it, and cut into the list with it again.
// Chunks keep the buffers small and reused, clear of the page faults of
// fresh memory.
constexpr std::size_t kChunkTexts = 4096;

// A chunk of texts: their bytes one after another, each one's end, whether
// it was bytes, and, where the caller keeps them, the items themselves.
struct Chunk {
  std::string texts;
  std::vector<std::size_t> ends;
  std::vector<char> isBytes;
  std::vector<py::object> items;

  std::size_t size() const { return ends.size(); }
  std::string_view Text(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends[i - 1];
    return std::string_view(texts).substr(begin, ends[i] - begin);
  }
};

// Takes the next chunk of up to kChunkTexts texts from items, item counting
// them for the errors; with keepItems the items are kept too.
void TakeChunk(py::iterator& items, Py_ssize_t& item, bool keepItems,
               Chunk& chunk) {
  chunk.texts.clear();
  chunk.ends.clear();
  chunk.isBytes.clear();
  chunk.items.clear();
  for (; items != py::iterator::sentinel() && chunk.size() < kChunkTexts;
       ++items, ++item) {
    chunk.isBytes.push_back(AppendText(items->ptr(), item, chunk.texts));
    chunk.ends.push_back(chunk.texts.size());
    if (keepItems)
      chunk.items.push_back(py::reinterpret_borrow<py::object>(*items));
  }
}

py::list CodeMany(const Job& job, const py::handle& iterable) {
  py::list results;
  Chunk chunk;
  std::string out;
  std::vector<std::size_t> ends;
  const std::vector<char>& isBytes = chunk.isBytes;
  py::iterator items = py::iter(iterable);
  Py_ssize_t item = 0;
  while (items != py::iterator::sentinel()) {
    TakeChunk(items, item, false, chunk);
    const std::size_t count = chunk.size();
    out.clear();
    ends.resize(count);
    {
      py::gil_scoped_release release;
      for (std::size_t i = 0; i < count; ++i) {
        AppendResult(job, chunk.Text(i), isBytes[i], out);
        ends[i] = out.size();
      }
    }

    std::size_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view result(out.data() + begin, ends[i] - begin);
      if (PyList_Append(results.ptr(), MakeResult(isBytes[i], result).ptr()) <
          0)
        throw py::error_already_set();
      begin = ends[i];
    }
  }
  return results;
}

py::object Code(const Job& job, const py::handle& text) {
  if (PyUnicode_Check(text.ptr()) || PyBytes_Check(text.ptr()))
    return CodeOne(job, text.ptr());
  if (!py::isinstance<py::iterable>(text))
    throw py::type_error(std::string("text is ") +
                         Py_TYPE(text.ptr())->tp_name +
                         ", not str, bytes or an iterable of them");
  return CodeMany(job, text);
}

// A query from its text, a str of ASCII. Any other character is refused by
// the library, which names its byte: the characters before it are ASCII, so
// that byte is also its place in the str. A lone surrogate passes as its
// three bytes, to be refused there too.
qorvane::MatchQuery ParseQuery(const py::handle& query) {
  if (!PyUnicode_Check(query.ptr()))
    throw py::type_error(std::string("the query is ") +
                         Py_TYPE(query.ptr())->tp_name + ", not str");
  if (PyUnicode_READY(query.ptr()) < 0)
    throw py::error_already_set();
  std::string text;
  if (PyUnicode_IS_ASCII(query.ptr())) {
    text.assign(static_cast<const char*>(PyUnicode_DATA(query.ptr())),
                static_cast<std::size_t>(PyUnicode_GET_LENGTH(query.ptr())));
  } else {
    PyObject* utf8 =
        PyUnicode_AsEncodedString(query.ptr(), "utf-8", "surrogatepass");
    if (utf8 == nullptr)
      throw py::error_already_set();
    text.assign(PyBytes_AS_STRING(utf8),
                static_cast<std::size_t>(PyBytes_GET_SIZE(utf8)));
    Py_DECREF(utf8);
  }
  qorvane::QueryProblem problem;
  std::optional<qorvane::MatchQuery> parsed =
      qorvane::ParseQueryOfUtf8(text, &problem);
  if (!parsed)
    throw py::value_error(problem.message);
  return std::move(*parsed);
}

// The query of match() and filter(): a Query as it is, a str parsed.
qorvane::MatchQuery GetQuery(const py::handle& query) {
  if (py::isinstance<qorvane::MatchQuery>(query))
    return ValueOf<qorvane::MatchQuery>(query, "Query");
  if (!PyUnicode_Check(query.ptr()))
    throw py::type_error(std::string("query is ") +
                         Py_TYPE(query.ptr())->tp_name + ", not str or Query");
  return ParseQuery(query);
}

unsigned MatchFlags(bool start) {
  return start ? qorvane::kMatchAtStart : qorvane::kMatchAnywhere;
}

// The first match in one text, in its characters: code points of a str,
// which are its indices, or GBK characters of bytes. The thread keeps its
// buffer from call to call, as in CodeOne; a long text is matched with the
// GIL released.
py::object MatchOne(const py::handle& text, const qorvane::MatchQuery& query,
                    unsigned flags) {
  if (!PyUnicode_Check(text.ptr()) && !PyBytes_Check(text.ptr()))
    throw py::type_error(std::string("text is ") +
                         Py_TYPE(text.ptr())->tp_name + ", not str or bytes");
  thread_local std::string buffer;
  buffer.clear();
  const bool isBytes = AppendText(text.ptr(), -1, buffer);
  const auto find = [&] {
    return isBytes ? qorvane::MatchGbk(buffer, query, flags)
                   : qorvane::MatchUtf8(buffer, query, flags);
  };
  std::optional<qorvane::MatchSpan> span;
  if (buffer.size() >= kLongText) {
    py::gil_scoped_release release;
    span = find();
  } else {
    span = find();
  }
  if (buffer.capacity() > qorvane::kKeptScratch)
    std::string().swap(buffer);
  if (!span)
    return py::none();
  return py::make_tuple(span->begin, span->end);
}

// The texts that match, themselves, in their order: taken a chunk at a time
// as CodeMany takes them, and matched with the GIL released.
py::list FilterMany(const py::handle& iterable,
                    const qorvane::MatchQuery& query, unsigned flags) {
  if (PyUnicode_Check(iterable.ptr()) || PyBytes_Check(iterable.ptr()) ||
      !py::isinstance<py::iterable>(iterable))
    throw py::type_error(std::string("texts is ") +
                         Py_TYPE(iterable.ptr())->tp_name +
                         ", not an iterable of str or bytes");
  py::list results;
  Chunk chunk;
  std::vector<char> matches;
  py::iterator items = py::iter(iterable);
  Py_ssize_t item = 0;
  while (items != py::iterator::sentinel()) {
    TakeChunk(items, item, true, chunk);
    const std::size_t count = chunk.size();
    matches.resize(count);
    {
      py::gil_scoped_release release;
      for (std::size_t i = 0; i < count; ++i)
        matches[i] = chunk.isBytes[i]
                         ? qorvane::MatchesGbk(chunk.Text(i), query, flags)
                         : qorvane::MatchesUtf8(chunk.Text(i), query, flags);
    }

    for (std::size_t i = 0; i < count; ++i)
      if (matches[i] &&
          PyList_Append(results.ptr(), chunk.items[i].ptr()) < 0)
        throw py::error_already_set();
  }
  return results;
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
      "Pinyin codes of Chinese text: 中国 gives ZG; and search by pinyin,\n"
      "where zg and zhongguo find 中国.\n\n"
      "A str is coded through its GBK (code page 936) form and gives a str;\n"
      "a character that code page 936 lacks counts as \"?\". bytes are GBK\n"
      "and give bytes. A list or any other iterable of texts gives a list,\n"
      "coded without holding the GIL.";

  module.def(
      "initials",
      [](const py::handle& text, const std::string& readings,
         const py::handle& dictionary) {
        const qorvane::ReadingMode mode = GetReadings(readings);
        return Code({qorvane::CodeKind::kInitials, 0, INT32_MAX, mode,
                     GetDictionary(dictionary, mode)},
                    text);
      },
      py::arg("text"), py::arg("readings") = "legacy",
      py::arg("dictionary") = py::none(),
      "initials(text, readings='legacy', dictionary=None)\n--\n\n"
      "The initials code of text, as the window's \"转换\" gives it: the\n"
      "upper-case initial of each hanzi, one-byte characters as typed.\n\n"
      "    >>> qorvane.initials(\"中国abc 123\")\n"
      "    'ZGabc 123'\n\n"
      "readings reads hanzi in context instead: 'phrases' (重庆银行 gives\n"
      "CQYH), 'names' (单雄信 gives SXX), 'all' (every reading, for search\n"
      "keys: 重庆 gives ZQ,CQ); dictionary, a Dictionary, comes before the\n"
      "built-in phrases there, and needs one of those readings.\n\n"
      "text is a str, bytes (GBK) or an iterable of them; the result has\n"
      "the same form. Raises ValueError for a str with a lone surrogate or\n"
      "a dictionary with readings='legacy', TypeError for anything else.");

  module.def(
      "code",
      [](const py::handle& text, std::int32_t options, const py::handle& maxLen,
         const std::string& readings, const py::handle& dictionary) {
        const qorvane::ReadingMode mode = GetReadings(readings);
        return Code({qorvane::CodeKind::kPinyinCode, options, GetMaxLen(maxLen), mode,
                     GetDictionary(dictionary, mode)},
                    text);
      },
      py::arg("text"), py::arg("options") = 0, py::arg("max_len") = py::none(),
      py::arg("readings") = "legacy", py::arg("dictionary") = py::none(),
      "code(text, options=0, max_len=None, readings='legacy', "
      "dictionary=None)\n--\n\n"
      "The pinyin code of text under the option bits FULL_SYLLABLE,\n"
      "MARK_UNKNOWN and KEEP_ALL, cut to max_len bytes of its GBK form\n"
      "(None: no limit; a negative options or a max_len of 0 or less gives\n"
      "the empty code).\n\n"
      "    >>> qorvane.code(\"中国\", qorvane.FULL_SYLLABLE)\n"
      "    'ZHONGGUO'\n\n"
      "readings and dictionary as for initials().\n\n"
      "text is a str, bytes (GBK) or an iterable of them; the result has\n"
      "the same form. Raises ValueError for a str with a lone surrogate or\n"
      "a dictionary with readings='legacy', TypeError for anything else.");

  py::class_<qorvane::UserDictionary>(
      module, "Dictionary",
      "Dictionary(text)\n--\n\n"
      "A user's own phrases and readings for the 'phrases', 'names' and\n"
      "'all' readings: a line per phrase, the phrase, a tab, its syllables\n"
      "separated by spaces, with or without tones (zhong qing, zhong4\n"
      "qing4 or zhòng qìng; ü as ü, v or u:); '#' starts a comment. text is\n"
      "a str, or bytes in GBK; a UTF-8 byte-order mark at the start is\n"
      "skipped. Raises ValueError naming the first bad line (a UTF-16\n"
      "byte-order mark makes line 1 bad). A phrase given twice takes its\n"
      "last line, with a UserWarning that names both lines.")
      .def(py::init(&ParseDictionary), py::arg("text"));

  py::class_<qorvane::MatchQuery>(
      module, "Query",
      "Query(query)\n--\n\n"
      "A query for match() and filter(), parsed once for many calls:\n"
      "initials, whole syllables or both (bjky, beijingky, bjkaoya for\n"
      "北京烤鸭), the last syllable perhaps still being typed (zhongg). query\n"
      "is a str of ASCII letters and digits (v for ü); spaces and\n"
      "apostrophes only separate syllables. Raises ValueError naming the\n"
      "first other byte, or for more than 255 letters and digits.")
      .def(py::init(&ParseQuery), py::arg("query"));

  module.def(
      "match",
      [](const py::handle& text, const py::handle& query, bool start) {
        return MatchOne(text, GetQuery(query), MatchFlags(start));
      },
      py::arg("text"), py::arg("query"), py::kw_only(),
      py::arg("start") = false,
      "match(text, query, *, start=False)\n--\n\n"
      "Where query, a str or a Query, first matches text: (begin, end)\n"
      "of the run of characters that it spells, or None. Each hanzi of\n"
      "the run takes an initial or a whole syllable of any of its\n"
      "readings (重 answers to z, c, zhong and chong), the last one also a\n"
      "prefix of one; ASCII letters and digits take themselves, spaces\n"
      "and punctuation nothing. With start=True the run starts at the\n"
      "text's first character that takes part. The empty query matches\n"
      "at (0, 0).\n\n"
      "    >>> qorvane.match(\"北京烤鸭\", \"jky\")\n"
      "    (1, 4)\n\n"
      "text is a str, and the span its indices; or bytes (GBK), and the\n"
      "span counts its characters, a two-byte one as one. Raises\n"
      "ValueError for a bad query or a str with a lone surrogate,\n"
      "TypeError for anything else.");

  module.def(
      "filter",
      [](const py::handle& texts, const py::handle& query, bool start) {
        return FilterMany(texts, GetQuery(query), MatchFlags(start));
      },
      py::arg("texts"), py::arg("query"), py::kw_only(),
      py::arg("start") = false,
      "filter(texts, query, *, start=False)\n--\n\n"
      "The texts that query matches, as match() finds it, in their order.\n\n"
      "    >>> qorvane.filter([\"北京烤鸭\", \"重庆火锅\"], \"cqhg\")\n"
      "    ['重庆火锅']\n\n"
      "texts is any iterable of str and bytes (GBK); they are matched\n"
      "4,096 at a time without holding the GIL. Raises ValueError for a\n"
      "bad query (before taking any text) or a str with a lone surrogate,\n"
      "TypeError for anything else, naming the item.");

  module.attr("FULL_SYLLABLE") = qorvane::pcFullSyllable;
  module.attr("MARK_UNKNOWN") = qorvane::pcMarkUnknown;
  module.attr("KEEP_ALL") = qorvane::pcKeepAll;
  module.attr("__version__") = QORVANE_VERSION;
}
