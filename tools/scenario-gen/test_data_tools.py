#!/usr/bin/env python3
"""Tests of the data tools: the committed data is what the scripts write, and the checker names
the record when one rule is broken. Run: python3 -m unittest discover -s tools/scenario-gen
"""

import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import check_events  # noqa: E402

SHIPPED = {
    "scenario": "data/scenario1.json",
    "skills": "res/Data/Skill.json",
    "values": "res/Objects/Values.layout.json",
    **{name: "res/Data/" + name for name in check_events.EVENT_FILES},
}


def read(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        return f.read()


def run_script(name, *args):
    subprocess.run([sys.executable, os.path.join(HERE, name), *args], check=True, capture_output=True)


class CommittedDataIsGenerated(unittest.TestCase):
    """Hand edits of generated files would be lost at the next run of the scripts."""

    APP_LAYOUTS = ["Scene/" + n + ".layout.json" for n in (
        "StoryScene", "TitleScene", "CharacterMakeScene", "NationSelectScene", "DeathEndingScene", "HistoryScene",
        "AchievementScene", "RankingScene")] + ["Objects/" + n + ".layout.json" for n in (
        "22_HistoryDetail", "HistoryDetailDescLayer", "35_Info", "30_Purchase")]
    DIALOG_LAYOUTS = ["Objects/" + n + ".layout.json" for n in (
        "26_RPGBattle", "EF00_MagicEffect", "EF01_SlashEffect", "EF02_SkillEffect", "EF03_PersuasionEffect",
        "08_CastleDetail", "HumanListViewRow", "07_HumanDetail", "33_ItemInventory")]

    def test_scripts_reproduce_the_committed_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            os.makedirs(os.path.join(tmp, "Data"))
            os.makedirs(os.path.join(tmp, "Objects"))
            scenario = os.path.join(tmp, "scenario1.json")
            run_script("generate.py", "--out", scenario)
            run_script("make_events.py", "--res", tmp, "--scenario", scenario)
            run_script("make_values.py", "--out", os.path.join(tmp, "Objects", "Values.layout.json"))
            run_script("make_main_layout.py", "--map", os.path.join(tmp, "scenario1.map.json"),
                       "--out", os.path.join(tmp, "MainScene.layout.json"))
            run_script("make_app_layouts.py", "--map", os.path.join(tmp, "scenario1.map.json"), "--res", tmp)
            run_script("make_dialog_layouts.py", "--res", tmp)
            outputs = {
                "data/scenario1.json": scenario,
                "data/scenario1.map.json": os.path.join(tmp, "scenario1.map.json"),
                "res/Objects/Values.layout.json": os.path.join(tmp, "Objects", "Values.layout.json"),
                "res/Scene/MainScene.layout.json": os.path.join(tmp, "MainScene.layout.json"),
                **{"res/" + n: os.path.join(tmp, n) for n in self.APP_LAYOUTS + self.DIALOG_LAYOUTS},
                **{"res/Data/" + n: os.path.join(tmp, "Data", n) for n in check_events.EVENT_FILES},
            }
            for committed, fresh in outputs.items():
                with open(fresh, encoding="utf-8") as f:
                    self.assertEqual(read(committed), f.read(), f"{committed} differs from what the scripts write")


def find_qel_tool():
    """QEL_TOOL, or the newest build's qel-tool, or None."""
    if os.environ.get("QEL_TOOL"):
        return os.environ["QEL_TOOL"]
    found = [os.path.join(ROOT, d, "tools", "qel-tool") for d in os.listdir(ROOT) if d.startswith("build")]
    found = [f for f in found if os.access(f, os.X_OK)]
    return max(found, key=os.path.getmtime) if found else None


class CompiledScenarioIsCurrent(unittest.TestCase):
    @unittest.skipUnless(find_qel_tool(), "no qel-tool built")
    def test_committed_scenario_file_is_the_compiled_source(self):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "scenario1.qel")
            subprocess.run([find_qel_tool(), "compile-scenario", os.path.join(ROOT, "data", "scenario1.json"), out],
                           check=True, capture_output=True)
            with open(out, "rb") as fresh, open(os.path.join(ROOT, "res", "Data", "scenario1.qel"), "rb") as committed:
                self.assertEqual(committed.read(), fresh.read(),
                                 "res/Data/scenario1.qel differs from the compiled data/scenario1.json")


class CheckerNamesTheBrokenRecord(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.docs = {key: json.loads(read(rel)) for key, rel in SHIPPED.items()}

    def check(self, docs):
        with tempfile.TemporaryDirectory() as tmp:
            for key, rel in SHIPPED.items():
                path = os.path.join(tmp, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    json.dump(docs[key], f)
            out = subprocess.run([sys.executable, os.path.join(HERE, "check_events.py"), "--root", tmp],
                                 capture_output=True, text=True)
            return out.returncode, out.stdout

    def test_shipped_data_passes(self):
        code, out = self.check(self.docs)
        self.assertEqual(code, 0, out)

    def test_each_broken_rule_is_reported_with_its_record(self):
        def officer(docs, i):
            return docs["scenario"]["officers"][i]

        def event(docs, file, eid):
            return next(e for e in docs[file]["root"] if e["ID"] == eid)

        def drop_event(file, eid):
            return lambda d: d[file].update(root=[e for e in d[file]["root"] if e["ID"] != eid])

        def set_value(name, text):
            def mutate(d):
                next(c for c in d["values"]["root"]["children"] if c["name"] == name)["userData"] = text
            return mutate

        ruler_id = self.docs["scenario"]["nations"][0]["headID"]
        cases = [
            ("castle ids 1 to 55", lambda d: d["scenario"]["castles"][54].update(castleID=60), "castle ids"),
            ("officer id of a candidate", lambda d: officer(d, 3).update(humanID=10005), "officer 10005"),
            ("unknown nation", lambda d: officer(d, 7).update(masterID=77), "masterID 77"),
            ("ruler masters a castle",
             lambda d: d["scenario"]["castles"][0].update(castleMasterID=ruler_id), "masters a castle"),
            ("starts dead", lambda d: officer(d, 9).update(death=d["scenario"]["scenario"]["beginYear"]),
             "starts dead"),
            ("status out of range", lambda d: officer(d, 11).update(power=140), "power 140"),
            ("road to itself", lambda d: d["scenario"]["roads"][0].update(castleID2=d["scenario"]["roads"][0]["castleID"]),
             "road 1"),
            ("isolated castle", lambda d: d["scenario"].update(
                roads=[r for r in d["scenario"]["roads"] if 30 not in (r["castleID"], r["castleID2"])]),
             "castle 30: not reachable"),
            ("item of an unknown id", lambda d: officer(d, 0).update(items=[999], equipItem1=999), "item 999"),
            ("fixed event missing", drop_event("GameEventSystem.json", 30053), "event 30053"),
            ("opening event missing", drop_event("GameEventStory.json", 3), "event 3"),
            ("event without pages",
             lambda d: event(d, "GameEvent.json", 1100).update(Message=[]), "event 1100"),
            ("multi-year window", lambda d: event(d, "GameEvent.json", 1101)["Happen"].append(
                {"BeginYear": 1352, "BeginMonth": 3, "EndYear": 1354, "EndMonth": 2}), "event 1101"),
            ("StayCastle", lambda d: event(d, "GameEvent.json", 1120)["Happen"].append({"StayCastle": 4}),
             "event 1120"),
            ("DEATH on the player's range", lambda d: event(d, "GameEvent.json", 1150)["Result"][0].append(
                {"EffectType": "DEATH", "EffectRange": "CASTLE"}), "event 1150"),
            ("item action not last in 20100",
             lambda d: event(d, "GameEventSystem.json", 20100)["Result"][0].append(
                 {"EffectType": "LUCK", "Value": 1}), "event 20100"),
            ("rebellion with one group",
             lambda d: event(d, "GameEventCommand.json", 50007).update(
                 Result=event(d, "GameEventCommand.json", 50007)["Result"][:1]), "event 50007"),
            ("rebellion page naming the lord",
             lambda d: event(d, "GameEventCommand.json", 50007)["Message"][1].update(
                 Value="${player} strikes against ${master}."), "event 50007"),
            ("rebellion page naming a minister",
             lambda d: event(d, "GameEventCommand.json", 50007)["Message"][0].update(Name="${gov_minister}"),
             "event 50007"),
            ("command cost on a choice",
             lambda d: event(d, "GameEventCommand.json", 50012)["Result"][0][0].update(SelectType="SELECT1"),
             "event 50012"),
            ("unguarded life loss", lambda d: event(d, "GameEvent.json", 1114).update(Happen=[]), "event 1114"),
            ("placeholder without parameter",
             lambda d: event(d, "GameEvent.json", 1160)["Message"][0].update(Value="At ${castle2}."), "event 1160"),
            ("short value list", set_value("HumanPost", "a,b,c"), '"HumanPost"'),
            ("share template placeholders", set_value("TweetDescription", "%s %d"), '"TweetDescription"'),
            ("no vassal skill", lambda d: [s.update(Type="NORMAL") for s in d["skills"]["root"]], "VASSAL"),
            ("a skill no rule applies", lambda d: d["skills"]["root"][0].update(Target="ITEM_GET_RATE_UP"),
             "skill[0] (ID 1)"),
        ]
        for label, mutate, named in cases + self.play_cases(event):
            with self.subTest(label):
                docs = copy.deepcopy(self.docs)
                mutate(docs)
                code, out = self.check(docs)
                self.assertNotEqual(code, 0, f"{label}: not reported")
                self.assertIn(named, out, f"{label}: the report does not name the record")

    def play_cases(self, event):
        """Faults that only show in play."""
        world = self.docs["scenario"]
        begin = world["scenario"]["beginYear"]

        def relation(a, b, **change):
            def mutate(d):
                r = next(r for r in d["scenario"]["relations"] if (r["nationID"], r["nationID2"]) == (a, b))
                r.update(change)
            return mutate

        def officer_by_id(d, hid):
            return next(o for o in d["scenario"]["officers"] if o["humanID"] == hid)

        ruler1, ruler2 = world["nations"][0]["headID"], world["nations"][1]["headID"]
        second_in_2 = next(o["humanID"] for o in world["officers"] if o["masterID"] == 2 and o["humanID"] != ruler2
                           and o["parentID"] == 0)
        province = world["countries"][0]
        elsewhere = next(c["castleID"] for c in world["castles"] if c["countryID"] != province["countryID"])
        young = [o["humanID"] for o in world["officers"] if o["born"] > begin]

        def without_cohort(d):
            d["scenario"]["officers"] = [o for o in d["scenario"]["officers"] if o["born"] <= begin]

        def orphan_heirs(d):
            for o in d["scenario"]["officers"]:
                if o["parentID"] == ruler1:
                    o["parentID"] = 0

        def drop_happen(file, eid, cond):
            return lambda d: event(d, file, eid).update(Happen=[c for c in event(d, file, eid)["Happen"] if c != cond])

        def battle(d, eid):
            return next(a for g in event(d, "GameEvent.json", eid)["Result"] for a in g if a.get("EffectType") == "BATTLE")

        return [
            ("alliance across no border", relation(2, 8, nationID2=6), "relation "),
            ("feud across no border", relation(2, 3, nationID2=12), "share no road"),
            ("two officers of one time with one name",
             lambda d: officer_by_id(d, 2).update(firstName=officer_by_id(d, 1)["firstName"]), "officer 2 ("),
            ("an officer named like a vassal candidate",
             lambda d: officer_by_id(d, 2).update(firstName="Abel"), "vassal candidate"),
            ("a ruling house in another realm",
             lambda d: officer_by_id(d, second_in_2).update(familyName=officer_by_id(d, ruler1)["familyName"]),
             f"officer {second_in_2} ("),
            ("castle named after another province",
             lambda d: next(c for c in d["scenario"]["castles"] if c["castleID"] == elsewhere).update(
                 castleName=province["name"]), f"castle {elsewhere} ("),
            ("a world that empties", without_cohort, "officers alive by their life spans"),
            ("a ruler without an heir", orphan_heirs, "nation 1 ("),
            ("minister's errand for the minister himself",
             drop_happen("GameEvent.json", 1137, {"NotPost": "GOV_MINISTER"}), "event 1137"),
            ("the ruler's purse for the ruler", drop_happen("GameEvent.json", 1165, {"NotPost": "MASTER"}),
             "event 1165"),
            ("a castle taken from nobody",
             lambda d: event(d, "GameEventSystem.json", 30050)["Message"][0].update(Value="${nation2} lost ${castle1}."),
             "event 30050"),
            ("a successor who may not exist",
             lambda d: event(d, "GameEventSystem.json", 30053)["Message"][1].update(Value="Long live ${human2}!"),
             "event 30053"),
            ("history entry without a date",
             lambda d: event(d, "GameEventStory.json", 1)["Result"][0][1].update(Value="${player} joined."),
             "event 1 ("),
            ("history written every month",
             drop_happen("GameEventNation.json", 2046, {"Flg": 208, "NeedState": "OFF"}), "event 2046"),
            ("a question whose answers do the same",
             lambda d: event(d, "GameEventNation.json", 2001).update(Result=[[]]), "event 2001"),
            ("a search fight without a life guard",
             lambda d: event(d, "GameEvent.json", 1450).update(Happen=[]), "event 1450"),
            ("a search fight too strong", lambda d: battle(d, 1406).update(Value=30), "event 1406"),
            ("a common fight at the officer's own level",
             lambda d: event(d, "GameEvent.json", 1451).update(HappenRate=40), "event 1451"),
            ("a skirmish won without its history",
             lambda d: [g.pop(-2) for g in event(d, "GameEventSystem.json", 20100)["Result"]], "event 20100"),
            ("troops on a border that is not there",
             lambda d: event(d, "GameEventNation.json", 2003)["Param"][0].update(Value=11), "event 2003"),
        ] if young else []


if __name__ == "__main__":
    unittest.main()
