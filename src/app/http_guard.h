#pragma once
// What `ridgeline serve` checks of a request before it reads a byte of the body or runs a handler:
// that it is meant for this server (its Host and Origin, against DNS rebinding and other sites'
// pages), what it may carry (JSON input only, a body only where one is taken, never more than
// kMostBody, whatever the transfer encoding), and that nothing the server does not serve is asked.
#include <cstddef>
#include <string>
#include <string_view>

namespace rl::app::net {

// The largest body any request may carry: input is a few words of JSON.
constexpr size_t kMostBody = 64 * 1024;

// The headers of a request that the guard reads; absent ones are null.
struct RequestHead {
  std::string method;
  std::string path;
  const std::string* host = nullptr;
  const std::string* origin = nullptr;
  const std::string* contentType = nullptr;
  const std::string* contentLength = nullptr;
  const std::string* transferEncoding = nullptr;
  const std::string* contentEncoding = nullptr;
};

struct Verdict {
  int status = 0;   // 0: let through
  std::string why;  // for the error's JSON
  explicit operator bool() const { return status == 0; }
};

// Whether a Host header ("name", "name:port", "[v6]:port") names the server bound at boundHost and
// port. A page of another site that a browser was made to resolve to this address (DNS rebinding)
// carries that site's name and is refused. Bound to every address, the server is reached by any of
// the machine's addresses, which a rebound name cannot be. No port means 80, as browsers leave it.
bool hostIsOurs(std::string_view header, std::string_view boundHost, int port);
// Whether an Origin header ("http://" and a Host as above) is this server's own page.
bool originIsOurs(std::string_view origin, std::string_view boundHost, int port);
// Only a JSON body is input: a page of another site can post a form (text/plain, urlencoded) to
// this address without asking, but not JSON.
bool isJson(std::string_view contentType);

// The checks in order: Host (403), a method with a body anywhere but POST /input (405), Origin
// (403), then for input its type (415), encoding (415) and length (400, 411, 413). A chunked body
// of input passes here and is capped while it is read.
Verdict guard(const RequestHead& req, std::string_view boundHost, int port);

}  // namespace rl::app::net
