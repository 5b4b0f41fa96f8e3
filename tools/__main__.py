"""Writes every generated file of the content: `python3 -m tools [--out DIR]` (run from the repository
root, or with the repository on PYTHONPATH)."""
import argparse
import os
import sys

from .build import GeneratorError

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m tools", description=__doc__)
    parser.add_argument("--out", default=CONTENT, help="the content folder to write into (default: content/)")
    args = parser.parse_args(argv)
    try:
        # The tables are checked as they are read: a wrong row fails the import itself.
        from .generate import all_outputs
        outputs = all_outputs()
    except GeneratorError as e:
        print(f"tools: {e}", file=sys.stderr)
        return 1
    for o in outputs:
        path = os.path.join(args.out, o.rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(o.text())
        print(f"wrote {os.path.relpath(path)}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
