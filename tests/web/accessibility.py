"""axe-core's checks of the page as the browser shows it at the moment:
every rule of its own (WCAG 2 A and AA, contrast among them, and its best
practices), run in the page by the web tests in each state they bring it
to; contrast is judged for text of a single character too. axe-core is npm's, at the version tests/web/package.json pins, in the
file PLENARA_AXE (scripts/test installs it)."""
import functools
import json
import os

AXE = os.environ.get("PLENARA_AXE", "")
PACKAGES = os.environ.get("PLENARA_AXE_PACKAGES", "")
# However busy the machine, axe's run of the page ends within this.
SECONDS = 120


@functools.lru_cache(maxsize=None)
def axe_source():
    if not os.path.isfile(AXE):
        raise AssertionError("no axe-core at %s: scripts/test installs it from npm" % AXE)
    with open(AXE, encoding="utf-8") as file:
        return file.read()


@functools.lru_cache(maxsize=None)
def pinned_version():
    with open(PACKAGES, encoding="utf-8") as file:
        return json.load(file)["dependencies"]["axe-core"]


def violations(page, rules=None):
    """What axe-core finds wrong with the page as it is now, as
    ["RULE (IMPACT): WHERE: WHY"], one for each element; `rules`, a list of
    axe's rule names, runs those alone."""
    if not page.run("return typeof axe === 'object'"):
        page.run(axe_source())
    version = page.run("return axe.version")
    if version != pinned_version():
        raise AssertionError("axe-core %s runs, not %s as tests/web/package.json pins" % (version, pinned_version()))
    page.driver.set_script_timeout(SECONDS)
    found = page.driver.execute_async_script("""
        const [only, done] = arguments;
        // The contrast of text of one character (a solid's digit) too, which
        // axe otherwise leaves for a person to judge.
        const options = {resultTypes: ['violations'],
                         checks: {'color-contrast': {options: {ignoreLength: true}}}};
        if (only) options.runOnly = {type: 'rule', values: only};
        axe.run(document, options).then(
            (result) => done(result.violations.flatMap((rule) => rule.nodes.map((node) =>
                `${rule.id} (${rule.impact}): ${node.target.join(' ')}: ${node.failureSummary}`))),
            (error) => done(['axe-core failed: ' + error]));""", rules)
    return [" ".join(line.split()) for line in found]


def assert_accessible(test, page, state, rules=None):
    """Fails `test` with what axe-core finds, in the words of `state`."""
    found = violations(page, rules)
    test.assertEqual(len(found), 0, "axe-core finds, %s:\n%s" % (state, "\n".join(found)))
