/*
 * Turns compiled specs into GameObjects, components and field values. build() creates or clones an
 * object, attaches it and hands it to apply(), which sets properties, components, overrides and
 * children in that order and calls build() again for each child. Literal fields are assigned on
 * the way, while fields holding references are queued in pending_ with raw pointers to target and
 * spec. resolve() works through that queue, so it must run once the tree is finished and while the
 * specs still exist. Problems in the content are thrown as ContentError with the file and a JSON
 * pointer.
 */
#include "content/build.h"

#include "content/content.h"
#include "engine/engine.h"

namespace rl::content::detail {

namespace {
// Below this many children a scan is cheaper than building an index.
constexpr size_t kIndexFrom = 16;

const ClassInfo* classOf(const Object& o) {
  return registry::byType(typeid(o));
}
}  // namespace

Builder::Builder(std::string file, Where where, Catalog& catalog)
    : file_(std::move(file)), where_(where), catalog_(catalog) {}

void Builder::fail(const std::string& ptr, std::string reason) const {
  throw ContentError(file_, ptr, std::move(reason));
}

GameObject* Builder::build(const ObjSpec& s, GameObject* parent,
                           std::vector<std::unique_ptr<GameObject>>* roots) {
  std::unique_ptr<GameObject> g;
  if (s.templ.empty()) {
    g = std::make_unique<GameObject>(*s.name);
  } else {
    GameObject* t = catalog_.templ(s.templ);
    if (!t) fail(s.templPointer, "no template '" + s.templ + "'");
    g = t->cloneTree();
  }
  // Attached before it is filled in, so every message names the object by its whole path.
  GameObject* raw = g.get();
  if (parent) {
    parent->adoptChildForClone(std::move(g));
  } else {
    roots->push_back(std::move(g));
    // roots owns the object, while roots_ keeps a plain pointer that findChild() reads for
    // absolute paths. The objects must therefore stay alive until resolve() is done.
    roots_.push_back(raw);
  }
  // Only a copy merges: its component entries change what the template already put there, while on
  // a fresh object each entry adds a component.
  apply(*raw, s, !s.templ.empty());
  return raw;
}

void Builder::fill(GameObject& g, const ObjSpec& s) {
  apply(g, s, false);
}

void Builder::apply(GameObject& g, const ObjSpec& s, bool merge) {
  if (s.name) g.setName(*s.name);
  if (s.tag) g.tag = *s.tag;
  if (s.layer) g.layer = *s.layer;
  if (s.position) g.localPosition = *s.position;
  if (s.rotation) g.setLocalEulerAngles(*s.rotation);
  if (s.scale) g.localScale = *s.scale;
  // Outside any scene this changes only the flag: the lifecycle starts when the scene is staged.
  if (s.active) g.setActive(*s.active);
  // Only ids in the specs applied here are entered. Objects that cloneTree() brings along do not
  // pass through apply(), so a template's inner ids are not entered for its copies.
  if (!s.id.empty()) ids_[s.id] = &g;

  for (const CompSpec& c : s.components) {
    // When merging, two entries of one class reach the same component even if the copy had none:
    // the first adds it and the second finds it. Without merging they make two components.
    Component* existing = merge ? g.getByClass(*c.cls) : nullptr;
    if (!existing) {
      addComponent(g, c);
      continue;
    }
    if (c.enabled) existing->setEnabled(*c.enabled);
    setFields(*existing, &g, c.fields);
  }

  // Overrides run before this object's own children are built, so a path meets what the clone
  // brought and what earlier overrides changed. A new child named like one of the template's
  // cannot make the path ambiguous.
  for (const OverrideSpec& o : s.overrides) {
    GameObject* t = &g;
    for (const std::string& step : o.path) {
      Found f = findChild(t, step);
      if (f.count == 0)
        fail(o.pathPointer, "override path '" + o.pathText + "' resolves to nothing: no object '" + step +
                                "' under '" + describe(t) + "'");
      if (f.count > 1)
        fail(o.pathPointer, "override path '" + o.pathText +
                                "' resolves to several objects: " + std::to_string(f.count) +
                                " objects named '" + step + "' under '" + describe(t) + "'");
      t = f.first;
    }
    if (o.patch) {
      apply(*t, *o.patch, true);
      continue;
    }
    Component* existing = t->getByClass(*o.comp->cls);
    if (!existing) {
      addComponent(*t, *o.comp);
      continue;
    }
    if (o.comp->enabled) existing->setEnabled(*o.comp->enabled);
    setFields(*existing, t, o.comp->fields);
  }

  for (const ObjSpec& ch : s.children) build(ch, &g, nullptr);
}

Component* Builder::addComponent(GameObject& g, const CompSpec& c) {
  // Reached only when no existing component took the entry, so from here on a class without a
  // factory is an error.
  if (!c.cls->factory)
    fail(childPointer(c.pointer, "class"), "class '" + c.cls->name + "' cannot be created (it is abstract)");
  std::unique_ptr<Object> o = c.cls->factory();
  // Tested while o still owns the object, so it is freed if fail() throws.
  auto* comp = dynamic_cast<Component*>(o.get());
  if (!comp) fail(c.pointer, "class '" + c.cls->name + "' does not make a component");
  std::unique_ptr<Component> owned(static_cast<Component*>(o.release()));
  if (c.enabled) comp->setEnabled(*c.enabled);
  g.addComponent(std::move(owned));
  setFields(*comp, &g, c.fields);
  return comp;
}

void Builder::setFields(Object& target, GameObject* ctx, const std::vector<FieldSpec>& fields) {
  for (const FieldSpec& f : fields) {
    if (f.value.kind != ValueSpec::Kind::Literal) {
      // The entry stores addresses, including that of the FieldSpec itself, so neither specs nor
      // targets may move or die before resolve(). A list with a single reference in it waits as a
      // whole.
      pending_.push_back({&target, ctx, &f});
      continue;
    }
    assign(target, *f.field, f.value.literal, f.value.pointer);
  }
}

// A setter can refuse by returning false with a text in err or by throwing. After a throw ok is
// still false, so both end in the same fail().
void Builder::assign(Object& target, const FieldInfo& field, const Value& v, const std::string& ptr) {
  std::string err;
  bool ok = false;
  try {
    ok = field.set(target, v, &err);
  } catch (const std::exception& x) {
    err = x.what();  // a setter with checks of its own
  }
  if (!ok) fail(ptr, err);
}

// Run this after the last build(), fill() or setFields(): the index assumes that names and
// children no longer change. Clearing index_ drops tables left from an earlier run.
void Builder::resolve() {
  indexed_ = true;
  index_.clear();
  for (const Pending& p : pending_) {
    assign(*p.target, *p.field->field, resolveValue(p.field->value, p.ctx), p.field->value.pointer);
  }
  pending_.clear();
}

// Counts every match instead of stopping at the first, so callers can tell a missing name from an
// ambiguous one. Children Lamp, Door, Lamp searched for Lamp give count 2 and the child at index
// 0.
Builder::Found Builder::findChild(GameObject* parent, std::string_view name) {
  // A null parent stands for the roots of the scene being built.
  const size_t n = parent ? parent->childCount() : roots_.size();
  auto at = [&](size_t i) { return parent ? parent->child(i) : roots_[i]; };
  // During building a scan is used at any size, since overrides may rename or add objects between
  // two lookups.
  if (!indexed_ || n < kIndexFrom) {
    Found f;
    for (size_t i = 0; i < n; ++i) {
      GameObject* c = at(i);
      if (c->name() == name && f.count++ == 0) f.first = c;
    }
    return f;
  }
  auto [it, fresh] = index_.try_emplace(parent);
  if (fresh) {
    it->second.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      GameObject* c = at(i);
      // The key is a view of the object's own name, not a copy, so names must stay as they are
      // while the index is in use.
      Found& f = it->second[std::string_view(c->name())];
      if (f.count++ == 0) f.first = c;
    }
  }
  auto f = it->second.find(name);
  return f == it->second.end() ? Found{} : f->second;
}

std::string Builder::describe(const GameObject* g) const {
  std::vector<const GameObject*> chain;
  for (; g; g = g->parent()) chain.push_back(g);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // A scene path starts with a slash, as in /Hall/Lamp; elsewhere the root's name comes first,
    // as in Hall/Lamp.
    if (where_ == Where::Scene || it != chain.rbegin()) out += '/';
    out += (*it)->name();
  }
  return out;
}

// Picks a starting object from the path's base, then walks the remaining steps. From /Hall/Lamp,
// the path ../Door/Lock goes to /Hall, /Hall/Door and /Hall/Door/Lock.
GameObject* Builder::resolvePath(const PathRef& p, GameObject* ctx, const std::string& ptr) {
  auto head = [&] { return "reference '" + p.text + "' resolves to "; };
  GameObject* cur = ctx;
  size_t i = 0;
  if (p.base == PathRef::Base::Root) {
    // steps[0] exists because the compiler refuses an absolute path with an empty step. It names
    // the root, so the walk below continues at step 1.
    Found f = findChild(nullptr, p.steps[0]);
    if (f.count == 0) fail(ptr, head() + "nothing: no root object '" + p.steps[0] + "'");
    if (f.count > 1)
      fail(ptr, head() + "several objects: " + std::to_string(f.count) + " root objects are named '" +
                    p.steps[0] + "'");
    cur = f.first;
    i = 1;
  } else if (p.base == PathRef::Base::Id) {
    auto it = ids_.find(p.id);
    if (it == ids_.end()) fail(ptr, head() + "nothing: no object with id '" + p.id + "'");
    cur = it->second;
  }
  if (!cur) fail(ptr, head() + "nothing: there is no object to start from");
  for (; i < p.steps.size(); ++i) {
    const std::string& step = p.steps[i];
    if (step == ".") continue;
    if (step == "..") {
      if (!cur->parent()) fail(ptr, head() + "nothing: '" + describe(cur) + "' has no parent");
      cur = cur->parent();
      continue;
    }
    Found f = findChild(cur, step);
    if (f.count == 0) fail(ptr, head() + "nothing: no object '" + step + "' under '" + describe(cur) + "'");
    if (f.count > 1)
      fail(ptr, head() + "several objects: " + std::to_string(f.count) + " objects named '" + step +
                    "' under '" + describe(cur) + "'");
    cur = f.first;
  }
  return cur;
}

// Decides whether a reference means the object or one of its components. A class written after ':'
// comes first; otherwise the field's class counts, and Object, GameObject or no class at all mean
// the object itself.
Value Builder::refTo(GameObject* g, const ClassInfo* want, const ClassInfo* cls, const std::string& text,
                     const std::string& ptr) {
  const BaseClasses& b = BaseClasses::get();
  if (!cls && (!want || want == b.object || want->isA(*b.gameObject))) return Value(g->handle());
  const ClassInfo* c = cls ? cls : want;
  Component* comp = g->getByClass(*c);
  if (!comp)
    fail(ptr, "reference '" + text + "' resolves to nothing: '" + describe(g) + "' has no " + c->name +
                  " component");
  return Value(comp->handle());
}

Value Builder::resolveValue(const ValueSpec& v, GameObject* ctx) {
  switch (v.kind) {
    case ValueSpec::Kind::Literal:
      return v.literal;
    case ValueSpec::Kind::List: {
      ValueList l;
      l.reserve(v.items.size());
      for (const ValueSpec& e : v.items) l.push_back(resolveValue(e, ctx));
      return Value(std::move(l));
    }
    case ValueSpec::Kind::Path:
      return refTo(resolvePath(v.path, ctx, v.pointer), v.want, v.path.cls, v.path.text, v.pointer);
    case ValueSpec::Kind::Template: {
      // The reference is to the template object itself, not to a copy of it.
      GameObject* t = catalog_.templ(v.name);
      if (!t) fail(childPointer(v.pointer, "template"), "no template '" + v.name + "'");
      return refTo(t, v.want, nullptr, "{\"template\": \"" + v.name + "\"}", v.pointer);
    }
    case ValueSpec::Kind::Asset: {
      Object* a = catalog_.asset(v.name, v.want);
      if (!a)
        fail(childPointer(v.pointer, "asset"),
             "no asset '" + v.name + "'" + (v.want ? " of class " + v.want->name : std::string()));
      return Value(a->handle());
    }
    case ValueSpec::Kind::Binding:
      return resolveBinding(*v.binding, ctx);
  }
  return {};
}

Value Builder::resolveBinding(const BindingSpec& b, GameObject* ctx) {
  GameObject* target = resolvePath(b.target, ctx, childPointer(b.pointer, "target"));
  const std::string opPtr = childPointer(b.pointer, "op");
  const OpInfo* op = nullptr;
  const ClassInfo* owner = nullptr;  // whose operation it is
  // The object's own operations (GameObject.SetActive) answer as well, after its components, in the
  // order the binding resolves them when it runs.
  const ClassInfo* self = classOf(*target);
  if (b.opClass) {
    if (!(self && self->isA(*b.opClass)) && !target->getByClass(*b.opClass))
      fail(opPtr, "binding target '" + describe(target) + "' has no " + b.opClass->name + " component");
    // Not null, because Compiler::binding() has already looked this operation up in the class.
    op = b.opClass->op(b.opName);
    owner = b.opClass;
  } else {
    // The first component that has the operation wins, so component order matters when two offer
    // the same name. Components whose class is not registered are skipped.
    for (auto& c : target->components()) {
      const ClassInfo* ci = classOf(*c);
      if (ci && (op = ci->op(b.opName))) {
        owner = ci;
        break;
      }
    }
    if (!op && self && (op = self->op(b.opName))) owner = self;
    if (!op) fail(opPtr, "no component of '" + describe(target) + "' has an operation '" + b.opName + "'");
  }
  if (op->args.size() > 1)
    fail(opPtr, "operation '" + b.opName + "' takes " + std::to_string(op->args.size()) +
                    " arguments; a binding passes at most one");
  const bool fromField = !b.argField.empty();
  if (op->args.empty() && (b.arg || b.dynamic || fromField))
    fail(childPointer(b.pointer, b.arg       ? "arg"
                                 : b.dynamic ? "dynamic"
                                             : "argField"),
         "operation '" + b.opName + "' takes no argument");
  // A "dynamic" of false counts as not given, so it may stand next to an "arg": 1 + 0 + 0 passes,
  // while "arg" with a true "dynamic" gives 2 and fails.
  if (int(bool(b.arg)) + int(b.dynamic) + int(fromField) > 1)
    fail(b.pointer, "a binding passes one argument: give one of \"arg\", \"dynamic\" and \"argField\"");
  if (op->args.size() == 1 && !b.arg && !b.dynamic && !fromField)
    fail(b.pointer, "operation '" + b.opName + "' takes one argument (" + op->args[0].describe() +
                        "): give \"arg\", \"dynamic\": true or \"argField\"");
  if (fromField) {
    const FieldInfo* f = owner ? owner->field(b.argField) : nullptr;
    if (!f)
      fail(childPointer(b.pointer, "argField"),
           (owner ? owner->name : std::string("the target")) + " has no field '" + b.argField + "'");
    if (f->type.kind != op->args[0].kind)
      fail(childPointer(b.pointer, "argField"), "field '" + b.argField + "' is " + f->type.describe() +
                                                    "; operation '" + b.opName + "' takes " +
                                                    op->args[0].describe());
  }
  Value arg;
  if (b.arg) {
    const TypeDesc& t = op->args[0];
    const Json* a = &*b.arg;
    std::string ptr = childPointer(b.pointer, "arg");
    if (a->is_object() && a->size() == 1 && a->contains("ref")) {
      if (t.kind != Kind::Ref)
        fail(ptr, "operation '" + b.opName + "' takes " + t.describe() + ", not a reference");
      a = &(*a)["ref"];
      ptr = childPointer(ptr, "ref");
    }
    // Without Names this compiler does not check template and asset names; resolveValue() looks
    // them up in the catalog instead. Ids are checked by resolvePath(), since finish() is not
    // called here.
    Compiler c(file_, where_, nullptr);
    arg = resolveValue(c.value(t, *a, ptr), ctx);
  }
  // A binding becomes a list of target handle, operation text as written, argument and dynamic
  // flag. A fifth item, the field's name, is there only when the argument is read from a field,
  // and the third is then empty.
  if (fromField)
    return Value(
        ValueList{Value(target->handle()), Value(b.opText), Value(), Value(false), Value(b.argField)});
  return Value(ValueList{Value(target->handle()), Value(b.opText), std::move(arg), Value(b.dynamic)});
}

}  // namespace rl::content::detail
