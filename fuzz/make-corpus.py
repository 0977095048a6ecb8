#!/usr/bin/env python3
"""Makes the fuzz targets' seeds in fuzz/corpus/<target>/ from the game's real files.

Usage: python3 fuzz/make-corpus.py [path/to/quellmark]

Files the game ships are copied or cut out as each target takes its input (a level root, the
wave controller's fields, a button's click list); files the game writes (the preference store,
a navigation cache, the key bindings, the saved values) come from short runs of the built game
(build/default/app/quellmark unless another is named). The output is committed: run it again
when the data changes shape. Seeds are named after what they hold, so a run gives the same set.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"
SMALL_WAV_BYTES = 8 * 1024


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    (folder / name).write_bytes(data)


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False) + "\n"


def objects(tree):
    for obj in tree:
        yield obj
        yield from objects(obj.get("children", []))


def shipped():
    for scene in sorted((ASSETS / "scenes").glob("*.json")):
        if scene.name != "scenes.json":
            put("scene_file", scene.name, scene.read_bytes())
    put("scene_list", "scenes.json", (ASSETS / "scenes" / "scenes.json").read_bytes())
    for template in sorted((ASSETS / "templates").rglob("*.json")):
        name = str(template.relative_to(ASSETS / "templates")).replace("/", "-")
        put("template", name, template.read_bytes())
    for controller in sorted((ASSETS / "animation").glob("*.json")):
        put("animator_controller", controller.name, controller.read_bytes())
    put("input_settings", "input.json", (ASSETS / "input.json").read_bytes())
    put("publisher_config", "publisher.json", (ASSETS / "publisher.json").read_bytes())
    for sound in sorted((ASSETS / "sounds").glob("*.wav")):
        if sound.stat().st_size <= SMALL_WAV_BYTES:
            put("wav_header", sound.name, sound.read_bytes())
    clips = ASSETS / "sounds" / "clips.json"
    if clips.exists():
        put("clip_library", "clips.json", clips.read_bytes())
    else:  # every clip has its WAV file today: the list's shape, as docs/scene-format.md gives it
        put("clip_library", "clips.json", dump({"levelMusic": 120.5, "beep": 0.25}))
    for script in sorted(list((ROOT / "tests" / "app" / "scripts").glob("*.jsonl")) +
                         list((ROOT / "tests" / "data" / "app").glob("*.jsonl"))):
        put("script", script.name, script.read_bytes())

    gameplay = json.loads((ASSETS / "scenes" / "GamePlay.json").read_text())
    for root in gameplay["objects"]:
        if root["name"] == "Levels":
            for level in root.get("children", []):
                put("level_data", level["name"] + ".json", dump(level))
    zombies = json.loads((ASSETS / "scenes" / "GamePlayZombies.json").read_text())
    for obj in objects(zombies["objects"]):
        for component in obj.get("components", []):
            if component["type"] == "ZombieWaveController":
                put("wave_records", "GamePlayZombies-waves.json", dump(component["fields"]))
    seen = set()
    for scene in sorted((ASSETS / "scenes").glob("*.json")):
        if scene.name == "scenes.json":
            continue
        for obj in objects(json.loads(scene.read_text()).get("objects", [])):
            for component in obj.get("components", []):
                clicks = component.get("fields", {}).get("onClick") if isinstance(
                    component.get("fields"), dict) else None
                if not clicks:
                    continue
                text = dump(clicks)
                digest = hashlib.sha1(text.encode()).hexdigest()[:10]
                if digest not in seen:
                    seen.add(digest)
                    put("button_bindings", f"{scene.stem}-{digest}.json", text)


def run(quellmark, *args, env=None):
    subprocess.run([str(quellmark), *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=env)


def written(quellmark):
    with tempfile.TemporaryDirectory(prefix="qm-corpus-") as work:
        work = Path(work)
        for level in ("1", "2"):
            data = work / f"level{level}"
            dumped = work / f"level{level}.json"
            run(quellmark, "--headless", "--level", level, "--frames", "120", "--data-dir",
                str(data), "--dump-state", str(dumped))
            put("store_records", f"level{level}-saved.json",
                dump(json.loads(dumped.read_text())["preferences"]))
            if level == "1":
                put("preference_store", "level1-preferences.db",
                    (data / "preferences.db").read_bytes())
            for cache in sorted((data / "navcache").glob("nav-*.bin"))[:2]:
                put("nav_mesh_cache", f"level{level}-{cache.name}", cache.read_bytes())
        menu = work / "menu"
        dumped = work / "menu.json"
        run(quellmark, "--headless", "--frames", "60", "--data-dir", str(menu), "--dump-state",
            str(dumped))
        put("store_records", "menu-saved.json", dump(json.loads(dumped.read_text())["preferences"]))
        window = work / "window"
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        run(quellmark, "--window", "320x240", "--frames", "2", "--data-dir", str(window), env=env)
        put("key_bindings", "bindings.json", (window / "bindings.json").read_bytes())


def main():
    quellmark = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/default/app/quellmark")
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    shipped()
    written(quellmark)
    for folder in sorted(CORPUS.iterdir()):
        print(f"{folder.name}: {len(list(folder.iterdir()))} seeds")


if __name__ == "__main__":
    main()
