/*
 * Checks a JSON body sent by the page and rewrites it as the words of one scenario command. A
 * table gives the fields of an action in the order the command takes its arguments; parseInput
 * finds the action there and appends a word per field. The first problem ends the parse with an
 * error and no words. Lifting a touch and checking key names are handled outside the table.
 */
#include "app/web_input.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/keys.h"
#include "engine/format.h"

namespace rl::app {

using nlohmann::json;

namespace {

// The words an action needs, from the body's fields.
struct Field {
  // The JSON key, also used in messages. It does not become a word: the field's place in the table
  // decides the argument's position.
  const char* name;
  enum Type { Target, Word, Number, Text, Bool } type;
  const char* yes = nullptr;  // Bool: the word for true and for false
  const char* no = nullptr;
};

struct Action {
  // Serves both as the "action" looked for in the body and as the first word of the command.
  const char* name;
  std::vector<Field> fields;
};

const std::vector<Action>& actions() {
  // Built on the first call and constant afterwards, so parseInput can hold a pointer into it.
  static const std::vector<Action> all = {
      {"press", {{"target", Field::Target}}},
      {"press-op", {{"op", Field::Word}}},
      {"hold", {{"target", Field::Target}}},
      {"release", {{"target", Field::Target}}},
      {"slide", {{"target", Field::Target}, {"value", Field::Number}}},
      {"toggle", {{"target", Field::Target}, {"on", Field::Bool, "on", "off"}}},
      {"type", {{"target", Field::Target}, {"text", Field::Text}}},
      {"key", {{"key", Field::Word}, {"down", Field::Bool, "down", "up"}}},
      {"touch", {{"dx", Field::Number}, {"dy", Field::Number}}},
      {"axis", {{"name", Field::Word}, {"value", Field::Number}}},
  };
  return all;
}

// Long enough for any path or text a page sends; a longer one is not input.
constexpr size_t kMostText = 4096;

// Starts from a fresh request, so words gathered before the problem are dropped.
InputRequest refuse(std::string why) {
  InputRequest r;
  r.error = std::move(why);
  return r;
}

}  // namespace

const std::vector<std::string>& inputActions() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Action& a : actions()) n.emplace_back(a.name);
    return n;
  }();
  return names;
}

InputRequest parseInput(std::string_view body) {
  // The final `false` turns exceptions off; malformed JSON comes back as a discarded value
  // instead.
  json j = json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded()) return refuse("the body is not JSON");
  if (!j.is_object()) return refuse("the body is not a JSON object");
  auto act = j.find("action");
  if (act == j.end() || !act->is_string()) return refuse("no \"action\" (a string) in the body");
  const std::string name = act->get<std::string>();
  const Action* action = nullptr;
  for (const Action& a : actions())
    if (name == a.name) action = &a;
  if (!action) {
    std::string list;
    for (const std::string& n : inputActions()) list += (list.empty() ? "" : ", ") + n;
    // The name comes from the body with no length limit of its own, so it is cut before being
    // echoed.
    return refuse("unknown action '" + cutLongWords(name) + "' (actions: " + list + ")");
  }
  InputRequest r;
  r.words.push_back({action->name, false});
  // A finger lifted takes no distances.
  if (name == "touch" && j.contains("lift")) {
    // The type is tested first because get<bool> throws on another type. With "lift" true the
    // words are `touch none`, and dx and dy are not read.
    if (!j["lift"].is_boolean() || !j["lift"].get<bool>())
      return refuse("touch: \"lift\" is true when given");
    r.words.push_back({"none", false});
    return r;
  }
  for (const Field& f : action->fields) {
    auto it = j.find(f.name);
    const std::string where = name + ": \"" + f.name + "\"";
    if (it == j.end()) return refuse(where + " is missing");
    switch (f.type) {
      case Field::Target:
      case Field::Word:
      case Field::Text: {
        if (!it->is_string()) return refuse(where + " is not a string");
        std::string text = it->get<std::string>();
        if (text.size() > kMostText) return refuse(where + " is longer than " + std::to_string(kMostText));
        // Text to type may be empty, for instance to clear a field; a target or a plain word may
        // not.
        if (f.type != Field::Text && text.empty()) return refuse(where + " is empty");
        // Text is marked as quoted, so a typed `none` or `on` counts as text just as if a script
        // had put it in quotes.
        r.words.push_back({std::move(text), f.type == Field::Text});
        break;
      }
      case Field::Number: {
        if (!it->is_number()) return refuse(where + " is not a number");
        const double v = it->get<double>();
        if (!std::isfinite(v)) return refuse(where + " is not a finite number");
        r.words.push_back({formatGeneral(v), false});
        break;
      }
      case Field::Bool:
        if (!it->is_boolean()) return refuse(where + " is not true or false");
        // A Bool row must supply both words, since a null pointer cannot become a string.
        r.words.push_back({it->get<bool>() ? f.yes : f.no, false});
        break;
    }
  }
  // words[1] is the key because "key" is the first field of that action in the table, and the loop
  // has filled it by now.
  if (name == "key" && !isKeyName(r.words[1].text))
    return refuse("key: no key is named '" + cutLongWords(r.words[1].text) + "' (keys: " + keyNameList() +
                  ")");
  return r;
}

}  // namespace rl::app
