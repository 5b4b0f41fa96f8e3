// The checks `ridgeline serve` makes of a request before reading its body, case by case.
#include "app/http_guard.h"

#include <gtest/gtest.h>

#include <optional>

namespace rl::app::net {
namespace {

// A Host passes when its name stands for this server and its port is the one listened on. The name
// is compared without regard to case, and a loopback name passes whichever loopback address is
// bound.
TEST(HttpGuard, HostNamesThisServer) {
  struct Case {
    const char* header;
    const char* bound;
    int port;
    bool ours;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", "127.0.0.1", 8080, true},
      {"localhost:8080", "127.0.0.1", 8080, true},
      {"LocalHost:8080", "127.0.0.1", 8080, true},
      {"[::1]:8080", "127.0.0.1", 8080, true},
      {"[::1]:8080", "::1", 8080, true},
      {"127.0.0.1", "127.0.0.1", 80, true},  // browsers leave out the default port
      {"localhost", "127.0.0.1", 80, true},
      {"127.0.0.1:80", "127.0.0.1", 80, true},
      {"[::1]", "::1", 80, true},
      {"127.0.0.1:", "127.0.0.1", 80, true},
      {"192.168.1.9:8080", "0.0.0.0", 8080, true},  // bound everywhere: any address of the machine
      {"192.168.1.9", "0.0.0.0", 80, true},
      {"127.0.0.1", "127.0.0.1", 8080, false},
      {"127.0.0.1:18080", "127.0.0.1", 8080, false},
      {"127.0.0.1:8080x", "127.0.0.1", 8080, false},
      {"127.0.0.1:+8080", "127.0.0.1", 8080, false},
      {"127.0.0.1:99999999999999999999", "127.0.0.1", 8080, false},
      {"evil.example:8080", "127.0.0.1", 8080, false},
      {"evil.example", "127.0.0.1", 80, false},
      {"evil.example:8080", "0.0.0.0", 8080, false},  // a rebound name, even bound everywhere
      {"192.168.1.9:8080", "127.0.0.1", 8080, false},
      {"", "127.0.0.1", 80, false},
      {":8080", "127.0.0.1", 8080, false},
      {"[::1", "::1", 80, false},
      {"[::1]x", "::1", 80, false},
      {"::1:8080", "::1", 8080, false},  // a bare IPv6 address cannot carry a port
  };
  for (const Case& c : cases) {
    // The rows share one test, so the trace names the row that failed.
    SCOPED_TRACE(std::string("Host '") + c.header + "' bound " + c.bound + ":" + std::to_string(c.port));
    EXPECT_EQ(hostIsOurs(c.header, c.bound, c.port), c.ours);
  }
}

TEST(HttpGuard, OriginIsThisServersOwnPage) {
  struct Case {
    const char* origin;
    int port;
    bool ours;
  };
  // Without a port the origin means 80, as for Host. Anything beyond scheme, host and port is
  // refused, even for the right server: a closing slash or a user name before the host. So are the
  // text null, which browsers send for a page without an origin of its own, and an empty value.
  const Case cases[] = {
      {"http://127.0.0.1:8080", 8080, true},
      {"http://localhost:8080", 8080, true},
      {"HTTP://LOCALHOST:8080", 8080, true},
      {"http://127.0.0.1", 80, true},
      {"http://evil.example", 80, false},
      {"http://evil.example:8080", 8080, false},
      {"https://127.0.0.1:8080", 8080, false},
      {"null", 8080, false},
      {"", 8080, false},
      {"http://127.0.0.1:8080/", 8080, false},
      {"http://user@127.0.0.1:8080", 8080, false},
      {"http://127.0.0.1:8081", 8080, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Origin '") + c.origin + "'");
    EXPECT_EQ(originIsOurs(c.origin, "127.0.0.1", c.port), c.ours);
  }
}

TEST(HttpGuard, JsonIsTheOnlyInputType) {
  // What counts is the part before the semicolon, without the spaces around it and in any case. It
  // must match as a whole: application/jsonp begins with the right type and is still refused.
  for (const char* t : {"application/json", "Application/JSON; charset=utf-8", " application/json ;x=1"})
    EXPECT_TRUE(isJson(t)) << t;
  for (const char* t : {"text/plain", "application/x-www-form-urlencoded", "multipart/form-data; boundary=x",
                        "application/jsonp", "", "application/json-seq"})
    EXPECT_FALSE(isJson(t)) << t;
}

TEST(HttpGuard, ARequestIsCheckedBeforeItsBodyIsRead) {
  using Header = std::optional<std::string>;
  struct Case {
    const char* name;
    const char* method;
    const char* path;
    // An empty optional means that the header was not sent, which is not the same as a header sent
    // with no text.
    Header host, origin, type, length, transfer, encoding;
    int status;  // 0: let through
  };
  const Header none, ours = "127.0.0.1:8080", json = "application/json";
  // The bodies stand on both sides of the limit: 65536 bytes pass and 65537 give 413. A length
  // that is no number, or has too many digits to be held as one, is a malformed request and gives
  // 400 instead. A length together with chunks is also 400, since the two could disagree on where
  // the body ends. A missing Origin passes, but a foreign one is refused even on a GET.
  const Case cases[] = {
      {"the page's state", "GET", "/state", ours, none, none, none, none, none, 0},
      {"the page's file", "GET", "/app.js", ours, none, none, none, none, none, 0},
      {"input", "POST", "/input", ours, "http://127.0.0.1:8080", json, "40", none, none, 0},
      {"input without an Origin (not from a browser)", "POST", "/input", ours, none, json, "40", none, none,
       0},
      {"chunked input, capped as it is read", "POST", "/input", ours, none, json, none, "chunked", none, 0},
      {"input of exactly the most", "POST", "/input", ours, none, json, "65536", none, none, 0},
      {"no Host", "GET", "/state", none, none, none, none, none, none, 403},
      {"another Host", "POST", "/input", "evil.example:8080", none, json, "40", none, none, 403},
      {"another site's page", "POST", "/input", ours, "http://evil.example", json, "40", none, none, 403},
      {"a sandboxed page", "POST", "/input", ours, "null", json, "40", none, none, 403},
      {"another site reading the stream", "GET", "/events", ours, "http://evil.example", none, none, none,
       none, 403},
      {"a form", "POST", "/input", ours, none, "text/plain", "40", none, none, 415},
      {"no type", "POST", "/input", ours, none, none, "40", none, none, 415},
      {"compressed", "POST", "/input", ours, none, json, "40", none, "gzip", 415},
      {"no length", "POST", "/input", ours, none, json, none, none, none, 411},
      {"over the most", "POST", "/input", ours, none, json, "65537", none, none, 413},
      {"a huge length", "POST", "/input", ours, none, json, "99999999999999999999999", none, none, 400},
      {"a length that is not a number", "POST", "/input", ours, none, json, "-1", none, none, 400},
      {"both a length and chunks", "POST", "/input", ours, none, json, "40", "chunked", none, 400},
      {"another transfer encoding", "POST", "/input", ours, none, json, none, "gzip, chunked", none, 400},
      {"a body posted elsewhere", "POST", "/state", ours, none, json, "40", none, none, 405},
      {"a chunked body elsewhere", "POST", "/nothing", ours, none, json, none, "chunked", none, 405},
      {"PUT", "PUT", "/input", ours, none, json, "40", none, none, 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the optional by reference, so the pointer leads to the string inside the table's row
    // and stays good through the call to guard. An absent header becomes a null pointer.
    auto ptr = [](const Header& h) { return h ? &*h : nullptr; };
    RequestHead head{c.method,    c.path,        ptr(c.host),     ptr(c.origin),
                     ptr(c.type), ptr(c.length), ptr(c.transfer), ptr(c.encoding)};
    const Verdict v = guard(head, "127.0.0.1", 8080);
    EXPECT_EQ(v.status, c.status) << v.why;
    // A reason has to come with each refusal, and a request let through must carry none.
    EXPECT_EQ(v.why.empty(), c.status == 0) << v.why;
  }
}

}  // namespace
}  // namespace rl::app::net
