/*
 * Judges a request by its head alone and answers with a status and a reason, where status 0 lets
 * it through. guard stops at the first check that fails, so the order decides which error a
 * request with several faults gets. Host and Origin end in the same comparison: an origin loses
 * its scheme and is then judged as a Host. Nothing is remembered between requests.
 */
#include "app/http_guard.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>

namespace rl::app::net {

namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  // The cast matters, since tolower is undefined for a negative char other than EOF.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns a view into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

bool isAddressLiteral(std::string host) {
  // inet_pton takes an IPv6 address without its brackets, so they come off first.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

// A whole decimal number and nothing else (no sign, no space), within range.
bool wholeNumber(std::string_view s, unsigned long long& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops quietly at the first character that is not a digit, so "12a" is caught only
  // by the end test. A number too large for the type is reported in ec.
  return ec == std::errc() && end == s.data() + s.size();
}

// Splits "name[:port]" into the name and the port it says, 80 when it says none.
bool splitAuthority(std::string_view h, std::string& name, int& port) {
  std::string_view portText;
  if (!h.empty() && h.front() == '[') {
    const size_t close = h.find(']');
    if (close == std::string_view::npos) return false;
    // The brackets stay part of the name, because hostIsOurs compares in that form. "[::1]:8080"
    // gives "[::1]" and 8080.
    name = std::string(h.substr(0, close + 1));
    std::string_view rest = h.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    if (!rest.empty()) portText = rest.substr(1);
  } else {
    const size_t colon = h.find(':');
    // Two colons without brackets are refused, as the port could not be told from the address.
    if (colon != std::string_view::npos && h.find(':', colon + 1) != std::string_view::npos) return false;
    name = std::string(h.substr(0, colon));
    if (colon != std::string_view::npos) portText = h.substr(colon + 1);
  }
  if (name.empty()) return false;
  port = 80;  // "name" and "name:" alike
  if (portText.empty()) return true;
  unsigned long long n = 0;
  // The upper bound also keeps the cast to int in range.
  if (!wholeNumber(portText, n) || n > 65535) return false;
  port = int(n);
  return true;
}

Verdict refuse(int status, std::string why) {
  return {status, std::move(why)};
}

}  // namespace

bool hostIsOurs(std::string_view header, std::string_view boundHost, int port) {
  std::string name;
  int said = 0;
  if (!splitAuthority(lowered(header), name, said) || said != port) return false;
  const std::string bound = lowered(boundHost);
  // A bound IPv6 address is written without brackets, while the name from splitAuthority has them.
  const std::string boundName = bound.find(':') != std::string::npos ? "[" + bound + "]" : bound;
  if (name == boundName) return true;
  // Bound to one loopback name, the server answers to all three.
  const bool loopback = bound == "127.0.0.1" || bound == "localhost" || bound == "::1";
  if (loopback && (name == "localhost" || name == "127.0.0.1" || name == "[::1]")) return true;
  const bool everywhere = bound == "0.0.0.0" || bound == "::";
  // A host name other than localhost is refused here, even the machine's own.
  return everywhere && (name == "localhost" || isAddressLiteral(name));
}

bool originIsOurs(std::string_view origin, std::string_view boundHost, int port) {
  const std::string o = lowered(origin);
  constexpr std::string_view scheme = "http://";
  if (o.compare(0, scheme.size(), scheme) != 0) return false;  // "null", https, another scheme
  // A view into o, so o has to stay alive until the comparison is done.
  const std::string_view authority = std::string_view(o).substr(scheme.size());
  // An origin ends after its port; a path, a query or a user part means it is something else.
  if (authority.find_first_of("/?#@") != std::string_view::npos) return false;
  return hostIsOurs(authority, boundHost, port);
}

bool isJson(std::string_view contentType) {
  // Parameters are cut off first, so "application/json; charset=utf-8" passes.
  return lowered(trimmed(contentType.substr(0, contentType.find(';')))) == "application/json";
}

Verdict guard(const RequestHead& req, std::string_view boundHost, int port) {
  if (!req.host || !hostIsOurs(*req.host, boundHost, port))
    return refuse(403, "the request's Host is not this server's address");
  const bool input = req.method == "POST" && req.path == "/input";
  // The methods whose body the HTTP library reads before any handler runs.
  const bool bodied = req.method == "POST" || req.method == "PUT" || req.method == "PATCH" ||
                      req.method == "DELETE" || req.method == "PRI";
  if (bodied && !input) return refuse(405, "only input is posted here (POST /input)");
  if (req.origin && !originIsOurs(*req.origin, boundHost, port))
    return refuse(403, "the request comes from a page of another site");
  // Requests without a body end here, so the body's headers are looked at for input only.
  if (!input) return {};
  if (!req.contentType || !isJson(*req.contentType))
    return refuse(415, "input must be sent as application/json");
  if (req.contentEncoding && lowered(trimmed(*req.contentEncoding)) != "identity")
    return refuse(415, "input is taken as it is, not compressed");
  if (req.transferEncoding) {
    // Both would let the two ends disagree on where the body ends.
    if (req.contentLength) return refuse(400, "a body gives either its length or chunks, not both");
    if (lowered(trimmed(*req.transferEncoding)) != "chunked")
      return refuse(400, "input's transfer encoding must be chunked");
    return {};
  }
  if (!req.contentLength) return refuse(411, "input must say its length (Content-Length) or come in chunks");
  unsigned long long length = 0;
  // A number too large to hold fails here with 400 and never reaches the size limit below.
  if (!wholeNumber(trimmed(*req.contentLength), length)) return refuse(400, "Content-Length is not a length");
  // Exactly 65536 bytes still pass; 65537 get the 413.
  if (length > kMostBody) return refuse(413, "input is at most " + std::to_string(kMostBody / 1024) + " KB");
  return {};
}

}  // namespace rl::app::net
