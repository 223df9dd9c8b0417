"""Reads a preference file with Python's own reader and prints it as ASCII-only JSON."""
import json
import sys
import tomllib

kind, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    data = f.read()
if kind == "toml":
    value = tomllib.loads(data.decode("utf-8"))
else:
    value = json.loads(data.decode("utf-8"))
print(json.dumps(value, ensure_ascii=True))
