"""What the art and sound renderers remember between builds: a digest of what
each output was made from and of what came out, in a JSON file beside the
outputs, so that only what changed is rendered again."""
import hashlib
import json


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else p.encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def load(path):
    """The remembered entries; none when the file is missing or unreadable."""
    try:
        return json.loads(path.read_text())
    except (OSError, ValueError):
        return {}


def save(path, cache):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(cache, indent=0, sort_keys=True))
