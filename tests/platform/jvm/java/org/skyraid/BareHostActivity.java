// A host with none of the bridge's methods: every call must be skipped.
package org.skyraid;

public final class BareHostActivity {
}
