"""scripts/check-includes on a copy of the small fixture tree: clean as it is, and each bad include
or stale map, added alone, fails with its own fault."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parent.parent / "scripts" / "check-includes"
FIXTURE = HERE / "fixture"

# case | file added to (created if absent) | text appended | the fault expected
BAD = [
    ("upward include", "json/reader.cpp", '#include "models/autos.hpp"\n',
     "upward or sideways: json/reader.cpp includes models/autos.hpp (json on floor 2, models on "
     "floor 3)"),
    ("sub-room up into its room", "export/pdf/layout/area.hpp", '#include "export/pdf/report.hpp"\n',
     "upward or sideways: export/pdf/layout/area.hpp includes export/pdf/report.hpp "
     "(export/pdf/layout on floor 4, export/pdf on floor 5)"),
    ("sub-room into its sibling", "export/csv/sheet.cpp", '#include "export/pdf/report.hpp"\n',
     "upward or sideways: export/csv/sheet.cpp includes export/pdf/report.hpp "
     "(export/csv on floor 5, export/pdf on floor 5)"),
    ("file in no room", "widgets/button.hpp", "#pragma once\n",
     "widgets/button.hpp: in no room of the layer table"),
    ("second file above the rooms", "config.cpp", '#include "text/utf8.hpp"\n',
     "config.cpp: in no room of the layer table"),
    ("map with another floor", "README.md", "| `ui` | 7 | gtk |\n",
     "README.md: the room map has ui on floor 7 (gtk), which the table has not"),
]


def run(src: pathlib.Path, layers: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), "--src", str(src), "--layers", str(layers)],
                          capture_output=True, text=True, check=False)


class CheckIncludes(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)

    def tree(self) -> pathlib.Path:
        src = self.work / "src"
        shutil.rmtree(src, ignore_errors=True)
        shutil.copytree(FIXTURE / "src", src)
        return src

    def test_clean_fixture_passes(self):
        result = run(self.tree(), FIXTURE / "layers.cmake")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        # The sub-rooms stand as rooms of their own in the graph.
        self.assertIn("export/pdf -> models, export/pdf/layout", result.stdout)

    def test_each_fault_alone_fails(self):
        for case, name, text, fault in BAD:
            with self.subTest(case):
                src = self.tree()
                path = src / name
                path.parent.mkdir(parents=True, exist_ok=True)
                with path.open("a", encoding="utf-8") as out:
                    out.write(text)
                result = run(src, FIXTURE / "layers.cmake")
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(result.stderr.splitlines(), [f"check-includes: {fault}"])

    def test_room_missing_from_map_fails(self):
        src = self.tree()
        readme = src / "README.md"
        readme.write_text(readme.read_text(encoding="utf-8").replace("| `json` | 2 | plain |\n", ""),
                          encoding="utf-8")
        result = run(src, FIXTURE / "layers.cmake")
        self.assertEqual(result.returncode, 1)
        self.assertIn("README.md: the room map lacks json on floor 2 (plain)", result.stderr)

    def test_project_tree_passes(self):
        result = subprocess.run([sys.executable, str(CHECK)], capture_output=True, text=True,
                                check=False)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
