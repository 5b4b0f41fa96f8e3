"""The content generator's refusals: names it does not know fail with a message naming them, and the
package's modules import each other without a cycle."""
import ast
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, ROOT)

from tools.build import GeneratorError, find, obj  # noqa: E402
from tools.tables import career  # noqa: E402
from tools.tables.ground import Level, numbered  # noqa: E402


def ride(**kw):
    base = dict(time=120, mission="m")
    base.update(kw)
    return Level("CareerLevel", 1, 300, 60, 100, **base)


class Refusals(unittest.TestCase):
    def test_bad_rows_name_the_level_and_the_fault(self):
        cases = [
            (dict(cheeer=[60]), "CareerLevel1: unknown piece 'cheeer'"),
            (dict(cheer=[20]), "CareerLevel1: cheer at 20 m is off the strip"),
            (dict(sign=[280]), "CareerLevel1: sign at 280 m is off the strip"),
            (dict(flip=[(60, "BackFlip")]), "CareerLevel1: unknown flip type 'BackFlip'"),
            (dict(combat=[("tnak", 8, 90)]), "CareerLevel1: unknown enemy 'tnak'"),
            (dict(combat=[("tank", -5, 90)]), "CareerLevel1: the tank at x = -5 stands on the road"),
            (dict(combat=[("saucer", 0, 290)]), "CareerLevel1: saucer at 290 m is off the strip"),
            (dict(gems=3), "CareerLevel1: gems must be 1 or 2"),
        ]
        for kw, message in cases:
            with self.subTest(kw=kw), self.assertRaises(GeneratorError) as e:
                ride(**kw)
            self.assertIn(message, str(e.exception))

    def test_rows_must_be_numbered_without_a_gap(self):
        rows = [career.row(1, 220, 60, 200, time=120, mission="a"), career.row(3, 230, 60, 200, time=120, mission="b")]
        with self.assertRaisesRegex(GeneratorError, "CareerLevel3: row 2 of its table is numbered 3"):
            numbered(rows)

    def test_a_misspelt_object_name_is_an_error(self):
        scene = [obj("CareerLevels", children=[obj("CareerLevel1"), obj("CareerLevel11")])]
        self.assertEqual(find(scene, "/CareerLevels/CareerLevel11")["name"], "CareerLevel11")
        with self.assertRaisesRegex(GeneratorError, "'CareerLevels' has no child 'CareerLeve11'"):
            find(scene, "CareerLevels/CareerLeve11")
        with self.assertRaisesRegex(GeneratorError, "no root object 'CareerLevel'"):
            find(scene, "CareerLevel/CareerLevel1")

    def test_the_generator_fails_on_a_planted_misspelling(self):
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(tmp, "tools"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            os.symlink(os.path.join(ROOT, "content"), os.path.join(tmp, "content"))
            table = os.path.join(tmp, "tools", "tables", "career.py")
            with open(table) as f:
                src = f.read()
            self.assertIn("cheer=[45]", src)
            with open(table, "w") as f:
                f.write(src.replace("cheer=[45]", "cheeer=[45]", 1))
            run = subprocess.run([sys.executable, "-m", "tools", "--out", os.path.join(tmp, "out")], cwd=tmp,
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertIn("CareerLevel1: unknown piece 'cheeer'", run.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "out")), "nothing is written when a table is wrong")


class Layout(unittest.TestCase):
    def test_no_import_cycles(self):
        package = os.path.join(ROOT, "tools")
        graph = {}
        for base, _, files in os.walk(package):
            for f in files:
                if not f.endswith(".py"):
                    continue
                path = os.path.join(base, f)
                rel = os.path.relpath(path, ROOT)[:-3].replace(os.sep, ".")
                mod = rel[: -len(".__init__")] if rel.endswith(".__init__") else rel
                pkg = mod if f == "__init__.py" else mod.rsplit(".", 1)[0]
                deps = set()
                for node in ast.walk(ast.parse(open(path).read())):
                    if isinstance(node, ast.ImportFrom) and node.level:
                        anchor = pkg.rsplit(".", node.level - 1)[0] if node.level > 1 else pkg
                        target = f"{anchor}.{node.module}" if node.module else anchor
                        if node.module:
                            deps.add(target)
                        else:
                            deps.update(f"{anchor}.{a.name}" for a in node.names)
                graph[mod] = deps
        state = {}

        def visit(m, chain):
            if state.get(m) == "done" or m not in graph:
                return
            self.assertNotEqual(state.get(m), "open", f"import cycle: {' -> '.join(chain + [m])}")
            state[m] = "open"
            for d in sorted(graph[m]):
                visit(d, chain + [m])
            state[m] = "done"

        for m in sorted(graph):
            visit(m, [])
        self.assertIn("tools.scenes.menu", graph)


if __name__ == "__main__":
    unittest.main()
