#include "app/export_web.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/content_api.h"
#include "app/serve.h"

namespace rl::app {

namespace fs = std::filesystem;

namespace {

// The module's three files, as the wasm preset names them.
const char* const kModuleFiles[] = {"ridgeline.js", "ridgeline.wasm", "ridgeline.data"};
// What the page is made of (a library's licence text among it); anything else in its folder (notes,
// scripts) stays behind.
const char* const kPageExtensions[] = {".html", ".css", ".js",  ".json",       ".svg",
                                       ".png",  ".ico", ".txt", ".webmanifest"};
// The page's own build files, which it does not load.
const char* const kNotPage[] = {"package.json", "package-lock.json"};
// Written by the export; in the page's folder only as a leftover, never copied from it.
constexpr const char* kCacheList = "precache.js";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream body;
  body << in.rdbuf();
  return body.str();
}

void writeFile(const fs::path& p, const std::string& body) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << body;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

bool isPageFile(const fs::path& p) {
  for (const char* name : kNotPage)
    if (p.filename() == name) return false;
  for (const char* ext : kPageExtensions)
    if (p.extension() == ext) return true;
  return false;
}

// Site path ("icons/icon-192.png") -> bytes. As served: plain files inside the folder, no links.
void addPage(const fs::path& dir, std::map<std::string, std::string>& files) {
  std::error_code ec;
  if (!fs::is_regular_file(dir / "index.html", ec))
    throw std::runtime_error("the page's folder " + dir.string() + " has no index.html");
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec) || !isPageFile(it->path())) continue;
    const std::string name = fs::relative(it->path(), dir).generic_string();
    if (name == kCacheList) continue;
    files[name] = readFile(it->path());
  }
  if (ec) throw std::runtime_error("cannot list " + dir.string() + ": " + ec.message());
}

void addModule(const fs::path& dir, std::map<std::string, std::string>& files) {
  for (const char* name : kModuleFiles) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / name, ec))
      throw std::runtime_error(
          "the game's module " + (dir / name).string() +
          " is missing: build it with `cmake --preset wasm && cmake --build --preset wasm`, "
          "or name its folder with --module DIR");
    files[name] = readFile(dir / name);
  }
}

// FNV-1a over every name and its bytes: a new version whenever any file changes, so the service
// worker caches the new site whole and lets the old one go.
std::string versionOf(const std::map<std::string, std::string>& files) {
  std::uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;  // keeps "ab"+"c" apart from "a"+"bc"
  };
  for (const auto& [name, body] : files) {
    mix(name);
    mix(body);
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

}  // namespace

std::string defaultModuleDir(const std::string& contentDir) {
  return (fs::path(contentDir) / ".." / "build" / "wasm" / "module").lexically_normal().string();
}

CLI::App* addExportWebCommand(CLI::App& app, ExportWebOptions& opt) {
  CLI::App* cmd = app.add_subcommand(
      "export-web", "write the game as a static web site (the whole game in the page, offline once opened)");
  cmd->add_option("DIR", opt.dir, "the folder to write the site to (created when missing)")->required();
  cmd->add_option(
         "--module", opt.moduleDir,
         "the folder of the game's WebAssembly module (default: build/wasm/module beside the content)")
      ->check(CLI::ExistingDirectory);
  cmd->add_option("--web", opt.webDir, "the page's folder (default: web/ beside the content)")
      ->check(CLI::ExistingDirectory);
  return cmd;
}

int exportWeb(const content::ContentLibrary& lib, const ExportWebOptions& opt, std::ostream& out) {
  const fs::path dir = opt.dir;
  std::map<std::string, std::string> files;
  try {
    std::error_code ec;
    // A folder of something else is not written over: only an empty one, or an earlier export.
    if (fs::exists(dir, ec) && !fs::is_empty(dir, ec) && !fs::exists(dir / kCacheList, ec))
      throw std::runtime_error(dir.string() +
                               " holds other files: give an empty folder or an earlier export");
    addPage(opt.webDir.empty() ? fs::path(defaultWebDir(lib.dir())) : fs::path(opt.webDir), files);
    addModule(opt.moduleDir.empty() ? fs::path(defaultModuleDir(lib.dir())) : fs::path(opt.moduleDir), files);
    nlohmann::json list = nlohmann::json::array({"./"});
    for (const auto& [name, body] : files) list.push_back(name);
    list.push_back(kCacheList);
    const std::string version = versionOf(files);
    for (const auto& [name, body] : files) writeFile(dir / name, body);
    writeFile(dir / kCacheList,
              "// Written by `ridgeline export-web`: the files the service worker keeps, and their version.\n"
              "self.RIDGELINE_SITE = " +
                  nlohmann::json({{"version", version}, {"files", list}}).dump() + ";\n");
    std::uint64_t bytes = 0;
    for (const auto& [name, body] : files) bytes += body.size();
    out << "Wrote the site to " << dir.string() << " (" << files.size() + 1 << " files, "
        << (bytes + 1023) / 1024 << " KB, version " << version
        << "). Serve the folder from any static file host and open its index.html.\n";
  } catch (const std::exception& e) {
    out << "ridgeline: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace rl::app
